#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/BoolProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Whether the variable holds a boolean equal to `compareTo` (a missing variable is a TypeError).
class ConditionVariableBool final : public ConditionVariable {
public:
    VariableProperty variable;
    BoolProperty compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        ExpectKind(value, Boxed::Kind::Bool, variable);
        return value.As<bool>() == compareTo.GetValue(target);
    }
};

} // namespace Tavrin::Variables
