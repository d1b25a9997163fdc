#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"
#include "framework/scripting/TargetPosition.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Gives a railway motor (the main one, or `cameraMotor`) this action's `target` to follow along its rail. Only a motor
/// whose type is exactly that class is changed; finishes at once.
class ActionRailwayCamera : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    Core::TargetPosition target{Core::TargetPosition::Target::Invoker};

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("target", target);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
