/*
 * Copies all the head settings into the addressed motor's type together, so fields left at their
 * defaults also overwrite what the motor had.
 */
#include "framework/camera/ActionFPSCamera.h"

#include "framework/camera/CameraActionSupport.h"

namespace Tavrin::Camera {

bool ActionFPSCamera::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (auto* head = ExactMotorType<CameraMotorTypeFirstPerson>(AddressedMotor(mainCameraMotor, cameraMotor))) {
        head->positionOffset = positionOffset;
        head->headbobPeriod = period;
        head->headbobAmount = amount;
        head->modelManipulator = modelManipulator;
    }
    return true;
}

} // namespace Tavrin::Camera
