/*
 * Hands a railway motor the position selector it should track.
 */
#include "framework/camera/ActionRailwayCamera.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraMotorTypeRailway.h"

namespace Tavrin::Camera {

// The SceneObject parameter stays unnamed because, as `target`, it would hide the member copied
// below.
bool ActionRailwayCamera::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (auto* railway = ExactMotorType<CameraMotorTypeRailway>(AddressedMotor(mainCameraMotor, cameraMotor)))
        railway->target = target;
    return true;
}

} // namespace Tavrin::Camera
