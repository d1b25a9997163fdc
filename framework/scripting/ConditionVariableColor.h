#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/ColorProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace Tavrin::Variables {

/// Whether the variable's colour equals `compareTo`: the squared differences of r, g, b and a sum to less
/// than 1e-10.
class ConditionVariableColor final : public ConditionVariable {
public:
    VariableProperty variable;
    ColorProperty compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        ExpectKind(value, Boxed::Kind::Color, variable);
        const eng::Color a = value.As<eng::Color>();
        const eng::Color b = compareTo.GetValue(target);
        const float dr = a.r - b.r;
        const float dg = a.g - b.g;
        const float db = a.b - b.b;
        const float da = a.a - b.a;
        return dr * dr + dg * dg + db * db + da * da < EQUAL_SQUARED_DISTANCE;
    }
};

} // namespace Tavrin::Variables
