#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/Actions.h"
#include "framework/core/IAction.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Tavrin::Core {

/// Ends another list's run: by default its running action finishes first; with `stopImmidiately` that action
/// is told to stop. Finishes at once, also when there is no list to end.
class ActionCancelActions : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Where the list to end comes from.
    enum class Source : std::int32_t { Actions = 0, Variable = 1 };

    Source source = Source::Actions;
    /// The list to end, for source Actions.
    eng::Ref<Tavrin::Core::Actions> actions;
    /// The object on which (or below which: the first active one found) the Actions component is, for source
    /// Variable.
    Variables::VariableProperty variable{Variables::VariableProperty::GetVarType::LocalVariable};
    /// Stop the running action rather than let it finish.
    bool stopImmidiately = false;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("source", source);
        v("actions", actions);
        v("variable", variable);
        v("stopImmidiately", stopImmidiately);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionCancelActions::Source>();
