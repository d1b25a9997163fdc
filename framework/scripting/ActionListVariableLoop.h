#pragma once

#include "framework/variables/HelperListVariable.h"
#include "framework/variables/VariableProperty.h"

#include "framework/core/Actions.h"
#include "framework/core/IAction.h"
#include "framework/scripting/Conditions.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Runs an action list (waiting for each run to finish) or a conditions interaction (without waiting) once
/// per item of a list whose value is a present object, with that object as the target.
class ActionListVariableLoop : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// What runs per item: the components below, or those on the object a variable holds.
    enum class Source : std::int32_t {
        Actions = 0,
        Conditions = 1,
        VariableWithActions = 2,
        VariableWithConditions = 3
    };

    HelperListVariable listVariables;
    Source source = Source::Actions;
    eng::Ref<Core::Actions> actions;
    eng::Ref<Core::Conditions> conditions;
    /// The object whose components run, for the Variable sources.
    VariableProperty variable{VariableProperty::GetVarType::LocalVariable};

    /// Set by Stop; the loop ends at its next check, stopping the list it waits on first.
    bool forceStop = false;
    /// Set by the completion callback of the current item's run.
    bool executionComplete = false;

    eng::Routine Execute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
    void Stop() override;

    template <class V> void Fields(V& v) {
        v("listVariables", listVariables);
        v("source", source);
        v("actions", actions);
        v("conditions", conditions);
        v("variable", variable);
    }

private:
    eng::Routine Loop(eng::Ref<ListVariables> list, eng::Ref<Core::Actions> runActions,
                      eng::Ref<Core::Conditions> runConditions);
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableLoop::Source>();
