#pragma once

#include "framework/scripting/IActionVariablesAssign.h"
#include "framework/variables/AssetPathRef.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Writes the texture `value` (a resource path; empty for none) into the variable; `valueFrom` is not consulted.
class ActionVariablesAssignTexture2D final : public IActionVariablesAssign {
public:
    VariableProperty variable;
    Texture2DRef value;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value.path);
    }

protected:
    void ExecuteAssignement(eng::SceneObject* target) override { variable.Set(Boxed(value), target); }
};

} // namespace Tavrin::Variables
