#pragma once

#include "framework/core/IAction.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace Tavrin::Core {

class Actions;
class IConditionsList;

/// One branch of a Conditions: a list of conditions and the actions it runs when they all hold.
class Clause : public eng::Behavior {
public:
    /// Label for the editor.
    std::string description = "Clause";
    /// Required (an editor invariant); none reads as a list that holds.
    eng::Ref<IConditionsList> conditionsList;
    eng::Ref<Tavrin::Core::Actions> actions;
    /// Editor display state only.
    bool isExpanded = false;
    /// Raised each time the clause is tested.
    eng::BoundEvent<> onCheckConditions;
    /// Raised each time the clause runs its actions.
    eng::BoundEvent<> onExecuteActions;

    /// Raises onCheckConditions, then tests the list.
    virtual bool CheckConditions(eng::SceneObject* target, const ActionParameters& parameters);
    /// Raises onExecuteActions and executes the actions; nothing at all without actions.
    virtual void ExecuteActions(eng::SceneObject* target, const ActionParameters& parameters);

    template <class V> void Fields(V& v) {
        v("description", description);
        v("conditionsList", conditionsList);
        v("actions", actions);
        v("isExpanded", isExpanded);
        v("onCheckConditions", onCheckConditions);
        v("onExecuteActions", onExecuteActions);
    }
};

} // namespace Tavrin::Core
