/*
 * Hands the addressed motor and the blend time to the main camera's controller; the blending
 * itself then happens in the controller's per-frame step.
 */
#include "framework/camera/ActionCameraChange.h"

#include "framework/camera/CameraActionSupport.h"

namespace Tavrin::Camera {

bool ActionCameraChange::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    CameraController* controller = MainCameraController();
    CameraMotor* motor = AddressedMotor(mainCameraMotor, cameraMotor);
    if (controller != nullptr && motor != nullptr) controller->ChangeCameraMotor(motor, transitionTime);
    return true;
}

} // namespace Tavrin::Camera
