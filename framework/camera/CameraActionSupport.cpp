/*
 * Finds the motor and the controller that the camera actions work on.
 */
#include "framework/camera/CameraActionSupport.h"

#include "framework/core/HookCamera.h"

namespace Tavrin::Camera {

// With `useMainMotor` set, a missing main motor gives null instead of falling back to `motor`.
CameraMotor* AddressedMotor(bool useMainMotor, const eng::Ref<CameraMotor>& motor) {
    return useMainMotor ? CameraMotor::MAIN_MOTOR.Get() : motor.Get();
}

CameraController* MainCameraController() {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    return hook != nullptr ? hook->Get<CameraController>() : nullptr;
}

} // namespace Tavrin::Camera
