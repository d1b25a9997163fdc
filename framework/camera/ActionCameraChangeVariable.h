#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Switches the main camera's controller to the motor on the object a variable holds (read for the run's target),
/// over `transitionTime` seconds; nothing when the variable holds no object or the object no CameraMotor.
class ActionCameraChangeVariable : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    Variables::VariableProperty variable{Variables::VariableProperty::GetVarType::GlobalVariable};
    /// Seconds; 0 cuts.
    float transitionTime = 0.0f;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("transitionTime", transitionTime);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
