#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tavrin::Variables {

/// Writes a scene object into the variable, by `valueFrom`: the player's object, the invoker (written with no
/// invoker, so a local variable of the Invoker kind finds no object), the constant `value`, or the value of
/// the global, local or list source.
class ActionVariablesAssignSceneObject final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    eng::Ref<eng::SceneObject> value;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override;
};

} // namespace Tavrin::Variables
