#pragma once

namespace eng {

/// Registers the engine's component types with the TypeRegistry so scene files can name them. Registering
/// again is a no-op, so tools and tests may call it freely.
void RegisterEngineTypes();

} // namespace eng
