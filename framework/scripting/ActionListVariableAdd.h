#pragma once

#include "framework/variables/HelperListVariable.h"

#include "framework/core/IAction.h"
#include "framework/scripting/TargetSceneObject.h"

namespace Tavrin::Variables {

/// Pushes an object into a list at the helper's position and index; nothing when the object or the list is
/// missing.
class ActionListVariableAdd : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    HelperGetListVariable listVariables;
    Core::TargetSceneObject item;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("listVariables", listVariables);
        v("item", item);
    }
};

} // namespace Tavrin::Variables
