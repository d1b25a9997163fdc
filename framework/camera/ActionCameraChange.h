#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Switches the main camera's controller to a motor (the main one, or `cameraMotor`) over `transitionTime` seconds;
/// finishes at once, and does nothing without the camera hook, its controller or the motor.
class ActionCameraChange : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    /// Seconds; 0 cuts.
    float transitionTime = 0.0f;

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("transitionTime", transitionTime);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
