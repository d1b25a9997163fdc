#pragma once

namespace Tavrin {

/// Registers the event bus, its action and the save/load manager (namespace "Tavrin.Core"), after the core
/// types they build on. Calling it again does nothing.
void RegisterEventTypes();

} // namespace Tavrin
