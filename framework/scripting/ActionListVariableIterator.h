#pragma once

#include "framework/variables/HelperListVariable.h"
#include "framework/variables/NumberProperty.h"
#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Moves a list's cursor, sets it from a number or copies it into a variable.
class ActionListVariableIterator : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class Operation : std::int32_t {
        VariableToIterator = 0,
        IteratorToVariable = 1,
        IteratorToNext = 2,
        IteratorToPrevious = 3
    };

    Operation operation = Operation::VariableToIterator;
    HelperListVariable listVariables;
    /// Receives the cursor for IteratorToVariable.
    VariableProperty variable;
    /// The cursor's new value for VariableToIterator.
    NumberProperty pointer{0.0f};

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("operation", operation);
        v("listVariables", listVariables);
        v("variable", variable);
        v("pointer", pointer);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableIterator::Operation>();
