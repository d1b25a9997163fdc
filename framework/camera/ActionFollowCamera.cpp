/*
 * Copies both selectors unresolved into the follow type; the run's target is not used here, so
 * resolving them is left to later.
 */
#include "framework/camera/ActionFollowCamera.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraMotorTypeFollow.h"

namespace Tavrin::Camera {

bool ActionFollowCamera::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (auto* follow = ExactMotorType<CameraMotorTypeFollow>(AddressedMotor(mainCameraMotor, cameraMotor))) {
        follow->anchor = anchor;
        follow->lookAt = lookAt;
    }
    return true;
}

} // namespace Tavrin::Camera
