#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"
#include "framework/scripting/TargetPosition.h"
#include "framework/scripting/TargetSceneObject.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Gives a target motor (the main one, or `cameraMotor`) its distance, offset, anchor and target. Only a motor whose
/// type is exactly that class is changed; finishes at once.
class ActionTargetCamera : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    float anchorDistance = 3.0f;
    float horizontalOffset = 0.5f;
    Core::TargetSceneObject anchor{Core::TargetSceneObject::Target::Player};
    Core::TargetPosition target{Core::TargetPosition::Target::Invoker};

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("anchorDistance", anchorDistance);
        v("horizontalOffset", horizontalOffset);
        v("anchor", anchor);
        v("target", target);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
