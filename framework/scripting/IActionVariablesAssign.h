#pragma once

#include "framework/variables/HelperGlobalVariable.h"
#include "framework/variables/HelperListVariable.h"
#include "framework/variables/HelperLocalVariable.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Base of the assignment actions: each writes a value of its type into its `variable`, taken from where
/// `valueFrom` says (only the text, scene-object and vector assignments consult it; the others always write
/// their constant). The global, local and list helpers are the sources of those three choices.
class IActionVariablesAssign : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class ValueFrom : std::int32_t {
        Player = 0,
        Invoker = 1,
        Constant = 2,
        GlobalVariable = 3,
        LocalVariable = 4,
        ListVariable = 5
    };

    ValueFrom valueFrom = ValueFrom::Constant;
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    /// ExecuteAssignement(target), then finished.
    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("valueFrom", valueFrom);
        v("global", global);
        v("local", local);
        v("list", list);
    }

protected:
    IActionVariablesAssign() = default;
    /// Writes the value. A missing player or invoker where one is needed, and a value the variable refuses,
    /// throw; nothing is written then.
    virtual void ExecuteAssignement(eng::SceneObject* target) = 0;
    /// The value of the GlobalVariable, LocalVariable or ListVariable source for `target`; none for the others.
    Boxed VariableSource(eng::SceneObject* target);
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::IActionVariablesAssign::ValueFrom>();
