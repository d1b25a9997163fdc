#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

namespace Tavrin::Core {

/// Records what lies under the pointer: casts a ray from the main camera (the camera hook's camera) through
/// the mouse position, unlimited in length, against the default ray-cast layers, and on a hit writes the point
/// into `storePoint` and the collider's object into `storeSceneObject` (both for the list's target). A miss, or
/// no camera hook, camera or physics, writes nothing. Finishes at once.
class ActionStoreRaycastMouse : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    Variables::VariableProperty storePoint{Variables::VariableProperty::GetVarType::GlobalVariable};
    Variables::VariableProperty storeSceneObject{Variables::VariableProperty::GetVarType::GlobalVariable};

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("storePoint", storePoint);
        v("storeSceneObject", storeSceneObject);
    }
};

} // namespace Tavrin::Core
