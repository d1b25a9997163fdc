#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Writes the constant `value` into the variable as a 32-bit float; `valueFrom` is not consulted.
class ActionVariablesAssignNumber final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    float value = 1.0f;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override { variable.Set(Boxed(value), target); }
};

} // namespace Tavrin::Variables
