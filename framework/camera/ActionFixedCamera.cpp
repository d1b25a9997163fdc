/*
 * Replaces the addressed fixed motor's `lookAt` without making that motor the active one, which is
 * ActionCameraChange's job.
 */
#include "framework/camera/ActionFixedCamera.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraMotorTypeFixed.h"

namespace Tavrin::Camera {

bool ActionFixedCamera::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (auto* fixed = ExactMotorType<CameraMotorTypeFixed>(AddressedMotor(mainCameraMotor, cameraMotor)))
        fixed->lookAt = lookAt;
    return true;
}

} // namespace Tavrin::Camera
