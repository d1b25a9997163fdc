#pragma once

#include "framework/variables/HelperListVariable.h"
#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"
#include "framework/scripting/TargetSceneObject.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Writes the list's object nearest to (or farthest from) an object into a variable; on equal distances the
/// earlier item wins. Items that are not present objects are passed over.
class ActionListVariableSelect : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class Select : std::int32_t { Nearest = 0, Farthest = 1 };

    HelperListVariable fromListVariables;
    Select select = Select::Nearest;
    Core::TargetSceneObject to{Core::TargetSceneObject::Target::Invoker};
    /// Written with no invoker.
    VariableProperty assignToVariable;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("fromListVariables", fromListVariables);
        v("select", select);
        v("to", to);
        v("assignToVariable", assignToVariable);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableSelect::Select>();
