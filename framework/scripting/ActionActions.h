#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/Actions.h"
#include "framework/core/IAction.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace Tavrin::Core {

/// Runs another action list, in parallel or waiting for it. It drives the chosen component's list directly,
/// so none of that component's own rules apply: no already-running check, no foreground rule, no onExecute or
/// onFinish, no destruction after finishing. Stopping it while it waits stops the inner list too.
class ActionActions : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Where the list to run comes from.
    enum class Source : std::int32_t { Actions = 0, Variable = 1 };

    Source source = Source::Actions;
    /// The list to run, for source Actions.
    eng::Ref<Tavrin::Core::Actions> actions;
    /// The object whose Actions component runs (that object only), for source Variable.
    Variables::VariableProperty variable{Variables::VariableProperty::GetVarType::LocalVariable};
    /// Wait for the inner run to end before the outer list goes on.
    bool waitToFinish = false;

    /// Set by the inner run's completion callback.
    bool actionsComplete = false;
    /// Set by Stop; the wait then stops the inner list and ends.
    bool forceStop = false;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;
    void Stop() override;

    template <class V> void Fields(V& v) {
        v("source", source);
        v("actions", actions);
        v("variable", variable);
        v("waitToFinish", waitToFinish);
    }

private:
    eng::Routine Run(eng::Ref<eng::SceneObject> target);

    /// True while this action starts its inner list: a list that reaches this very action again before that
    /// start returns would start itself without end.
    bool starting_ = false;
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionActions::Source>();
