#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// An arithmetic step on a Number variable: reads it (a missing one as 0), combines it with `value` and writes
/// the result back as a 32-bit float. A variable of another kind is a TypeError and nothing is written.
class ActionVariableOperationBase : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    VariableProperty variable;
    float value = 1.0f;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    ActionVariableOperationBase() = default;
    /// The new value from the variable's current one.
    virtual float Operate(float current) const = 0;
};

} // namespace Tavrin::Variables
