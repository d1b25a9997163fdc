#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"
#include "framework/scripting/TargetDirection.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Points a fixed motor (the main one, or `cameraMotor`) along this action's `lookAt`. Only a motor whose type is
/// exactly that class is changed; finishes at once.
class ActionFixedCamera : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    Core::TargetDirection lookAt{Core::TargetDirection::Target::CurrentDirection};

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("lookAt", lookAt);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
