#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

#include <string>

namespace Tavrin::Variables {

/// Writes a text into the variable, by `valueFrom`: the player's object name, the invoker's name, the constant
/// `value`, or the value of the global, local or list source.
class ActionVariablesAssignString final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    std::string value;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override;
};

} // namespace Tavrin::Variables
