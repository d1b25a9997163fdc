/*
 * Links a motor to its type and, on creation, publishes a flagged motor as the main one before the
 * type is initialized.
 */
#include "framework/camera/CameraMotor.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"

namespace Tavrin::Camera {

ICameraMotorType* CameraMotor::MotorType() {
    if (ICameraMotorType* type = cameraMotorType.Get()) return type;
    ICameraMotorType* found = Object().GetComponent<ICameraMotorType>();
    // Only a hit is remembered, so a type added later is still found by the next call.
    if (found != nullptr) cameraMotorType = eng::Ref<ICameraMotorType>(found);
    return found;
}

void CameraMotor::OnCreated() {
    if (isMainCameraMotor) MAIN_MOTOR = eng::Ref<CameraMotor>(this);
    if (ICameraMotorType* type = MotorType()) type->Initialize(*this);
    if (eng::Camera* preview = Object().GetComponent<eng::Camera>()) preview->SetEnabled(false);
}

} // namespace Tavrin::Camera
