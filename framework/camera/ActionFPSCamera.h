#pragma once

#include "framework/camera/CameraMotor.h"

#include "engine/core/Ref.h"
#include "framework/camera/CameraMotorTypeFirstPerson.h"

#include "engine/math/Vector3.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Gives a first-person motor (the main one, or `cameraMotor`) a head offset, a head bob and what to do with the
/// player's model. Only a motor whose type is exactly that class is changed; finishes at once.
class ActionFPSCamera : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Use CameraMotor::MAIN_MOTOR instead of `cameraMotor`.
    bool mainCameraMotor = false;
    eng::Ref<CameraMotor> cameraMotor;
    eng::Vector3 positionOffset{0.0f, 2.0f, 0.0f};
    /// The head bob's period in seconds and its amplitude.
    float period = 0.5f;
    eng::Vector3 amount{0.05f, 0.05f, 0.01f};
    CameraMotorTypeFirstPerson::ModelManipulator modelManipulator =
        CameraMotorTypeFirstPerson::ModelManipulator::StiffSpineAnimation;

    template <class V> void Fields(V& v) {
        v("mainCameraMotor", mainCameraMotor);
        v("cameraMotor", cameraMotor);
        v("positionOffset", positionOffset);
        v("period", period);
        v("amount", amount);
        v("modelManipulator", modelManipulator);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
