/*
 * Overwrites a target motor's distance, side offset, anchor and target in one go, defaults
 * included.
 */
#include "framework/camera/ActionTargetCamera.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraMotorTypeTarget.h"

namespace Tavrin::Camera {

bool ActionTargetCamera::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (auto* shoulder = ExactMotorType<CameraMotorTypeTarget>(AddressedMotor(mainCameraMotor, cameraMotor))) {
        shoulder->anchorDistance = anchorDistance;
        shoulder->horizontalOffset = horizontalOffset;
        shoulder->anchor = anchor;
        // This is the TargetPosition member; naming the first parameter `target` would hide it.
        shoulder->target = target;
    }
    return true;
}

} // namespace Tavrin::Camera
