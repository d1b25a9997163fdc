#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"
#include "framework/scripting/Conditions.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace Tavrin::Core {

/// Branches through a Conditions component: with `waitToFinish` the list waits for the chosen clause's
/// actions (run directly, without the Actions component's own rules or events); without, it interacts and goes
/// on at once.
class ActionConditions : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Where the Conditions component comes from.
    enum class Source : std::int32_t { Conditions = 0, Variable = 1 };

    Source source = Source::Conditions;
    /// The branch, for source Conditions.
    eng::Ref<Tavrin::Core::Conditions> conditions;
    /// The object whose Conditions component runs (that object only), for source Variable.
    Variables::VariableProperty variable{Variables::VariableProperty::GetVarType::LocalVariable};
    /// Wait for the chosen clause's actions before the list goes on.
    bool waitToFinish = true;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("source", source);
        v("conditions", conditions);
        v("variable", variable);
        v("waitToFinish", waitToFinish);
    }

private:
    Tavrin::Core::Conditions* Choose(eng::SceneObject* target);
    eng::Routine Run(eng::Ref<eng::SceneObject> target);

    /// True during the first step of the interaction it waits for; see StartingScope.
    bool starting_ = false;
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionConditions::Source>();
