#pragma once

namespace Tavrin {

/// Registers the camera controller, the camera motors and motor types, and the camera actions (with the scripting,
/// character and engine camera types they stand on). Idempotent.
void RegisterCameraTypes();

} // namespace Tavrin
