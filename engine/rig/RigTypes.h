#pragma once

namespace eng::rig {

/// Registers the camera-rig component types (ShotCamera, CameraSwitcher, Track, TrackCart; full names "rig.X") with
/// the TypeRegistry so scene files can place them. Idempotent.
void RegisterRigTypes();

} // namespace eng::rig
