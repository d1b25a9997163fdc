#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"
#include "framework/variables/NumberProperty.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Turns an orbiting or first-person motor (the main one, or `cameraMotor`) by `yaw`, `pitch` and `roll` degrees
/// (read for the run's target): an adventure or first-person motor type, or any type derived from them, has its
/// target angles moved; finishes at once.
class ActionCameraRotate : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCamera = true;
    eng::Ref<CameraMotor> cameraMotor;
    Variables::NumberProperty pitch{10.0f};
    Variables::NumberProperty yaw{0.0f};
    Variables::NumberProperty roll{0.0f};

    template <class V> void Fields(V& v) {
        v("mainCamera", mainCamera);
        v("cameraMotor", cameraMotor);
        v("pitch", pitch);
        v("yaw", yaw);
        v("roll", roll);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
