#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"
#include "framework/scripting/TargetDirection.h"
#include "framework/scripting/TargetSceneObject.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Gives a follow motor (the main one, or `cameraMotor`) this action's `anchor` and `lookAt`. Only a motor whose type
/// is exactly that class is changed; finishes at once.
class ActionFollowCamera : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    Core::TargetSceneObject anchor{Core::TargetSceneObject::Target::Invoker};
    Core::TargetDirection lookAt{Core::TargetDirection::Target::Player};

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("anchor", anchor);
        v("lookAt", lookAt);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
