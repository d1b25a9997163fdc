#pragma once

#include "framework/variables/HelperListVariable.h"

#include "framework/core/IAction.h"

namespace Tavrin::Variables {

/// Removes the item at the helper's position and index, when the list has any.
class ActionListVariableRemove : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    HelperGetListVariable listVariables;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("listVariables", listVariables); }
};

} // namespace Tavrin::Variables
