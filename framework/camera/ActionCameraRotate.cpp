/*
 * Adds angles to the addressed motor's type, picked by dynamic_cast so that derived types match
 * too; a motor of another kind is left as it is.
 */
#include "framework/camera/ActionCameraRotate.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraMotorTypeAdventure.h"
#include "framework/camera/CameraMotorTypeFirstPerson.h"

namespace Tavrin::Camera {

bool ActionCameraRotate::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    CameraMotor* motor = AddressedMotor(mainCamera, cameraMotor);
    ICameraMotorType* type = motor != nullptr ? motor->MotorType() : nullptr;
    if (auto* adventure = dynamic_cast<CameraMotorTypeAdventure*>(type)) {
        // These add up over runs: with the default pitch of 10, each run adds 10 to
        // targetRotationY. Yaw goes to X, not Y.
        adventure->targetRotationX += yaw.GetValue(target);
        adventure->targetRotationY += pitch.GetValue(target);
        adventure->targetRotationZ += roll.GetValue(target);
    } else if (auto* firstPerson = dynamic_cast<CameraMotorTypeFirstPerson*>(type)) {
        firstPerson->AddRotation(yaw.GetValue(target), pitch.GetValue(target), roll.GetValue(target));
    }
    return true;
}

} // namespace Tavrin::Camera
