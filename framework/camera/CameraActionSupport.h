#pragma once

#include "framework/camera/CameraController.h"
#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"

#include <typeinfo>

namespace Tavrin::Camera {

/// The motor a camera action addresses: CameraMotor::MAIN_MOTOR when `useMainMotor`, else `motor`; null when that
/// one is missing.
CameraMotor* AddressedMotor(bool useMainMotor, const eng::Ref<CameraMotor>& motor);

/// The CameraController on the camera hook's object; null without the hook or the controller.
CameraController* MainCameraController();

/// The motor's type when it is exactly T, not a type derived from it: the setting actions write only into the class
/// they know. Null otherwise.
template <class T> T* ExactMotorType(CameraMotor* motor) {
    ICameraMotorType* type = motor != nullptr ? motor->MotorType() : nullptr;
    return type != nullptr && typeid(*type) == typeid(T) ? static_cast<T*>(type) : nullptr;
}

} // namespace Tavrin::Camera
