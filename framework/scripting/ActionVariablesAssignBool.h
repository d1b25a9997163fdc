#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Writes the constant `value` into the variable; `valueFrom` is not consulted.
class ActionVariablesAssignBool final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    bool value = true;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override { variable.Set(Boxed(value), target); }
};

} // namespace Tavrin::Variables
