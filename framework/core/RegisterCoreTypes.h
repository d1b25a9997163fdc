#pragma once

namespace Tavrin {

/// Registers the framework core's component types (namespace "Tavrin.Core") and enums. Call once before
/// loading a scene or reaching a manager; calling it again does nothing.
void RegisterCoreTypes();

} // namespace Tavrin
