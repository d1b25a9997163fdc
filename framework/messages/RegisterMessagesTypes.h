#pragma once

namespace Tavrin {

/// Registers the message types (namespace "Tavrin.Messages") with everything their templates and actions are
/// made of. Calling it again does nothing.
void RegisterMessagesTypes();

} // namespace Tavrin
