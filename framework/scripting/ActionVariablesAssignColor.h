#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace Tavrin::Variables {

/// Writes the constant colour `value` into the variable; `valueFrom` is not consulted.
class ActionVariablesAssignColor final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    eng::Color value = eng::Color::white;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override { variable.Set(Boxed(value), target); }
};

} // namespace Tavrin::Variables
