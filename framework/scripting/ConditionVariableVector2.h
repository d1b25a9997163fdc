/*
 * Reads both vectors for the same target and compares them by distance, so small rounding
 * differences still count as equal.
 */
#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/VariableProperty.h"
#include "framework/variables/Vector2Property.h"

#include "engine/core/Fields.h"
#include "engine/math/Vector2.h"

namespace Tavrin::Variables {

/// Whether the variable's 2-vector lies within a squared distance of 1e-10 of `compareTo`.
class ConditionVariableVector2 final : public ConditionVariable {
public:
    VariableProperty variable;
    Vector2Property compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        // None goes through this check too, since there is no vector to stand for a missing one.
        ExpectKind(value, Boxed::Kind::Vector2, variable);
        const eng::Vector2 a = value.As<eng::Vector2>();
        const eng::Vector2 b = compareTo.GetValue(target);
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        // Squared lengths avoid a square root: differences of 3e-6 and 4e-6 sum to 2.5e-11 and
        // pass, 8e-6 on both axes gives 1.28e-10 and fails.
        return dx * dx + dy * dy < EQUAL_SQUARED_DISTANCE;
    }
};

} // namespace Tavrin::Variables
