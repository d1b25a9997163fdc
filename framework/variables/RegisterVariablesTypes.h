#pragma once

namespace Tavrin {

/// Registers the variables' component types (namespace "Tavrin.Variables") and enums, after the core and
/// event types they build on. Calling it again does nothing.
void RegisterVariablesTypes();

} // namespace Tavrin
