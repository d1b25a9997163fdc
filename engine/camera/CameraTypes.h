#pragma once

namespace eng {

/// Registers the camera component types with the TypeRegistry so scene files can place them. Idempotent.
void RegisterCameraTypes();

} // namespace eng
