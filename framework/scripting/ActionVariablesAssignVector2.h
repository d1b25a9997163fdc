#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"
#include "engine/math/Vector2.h"

namespace Tavrin::Variables {

/// Writes a 2-vector into the variable, by `valueFrom`: the player's or the invoker's world position reduced to (x, z),
/// the constant `value`, or the value of the global, local or list source.
class ActionVariablesAssignVector2 final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    eng::Vector2 value;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override;
};

} // namespace Tavrin::Variables
