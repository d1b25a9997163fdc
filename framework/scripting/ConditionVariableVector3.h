/*
 * Reads both vectors for the same target and tests the length of their difference, not each axis
 * by itself.
 */
#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/VariableProperty.h"
#include "framework/variables/Vector3Property.h"

#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace Tavrin::Variables {

/// Whether the variable's 3-vector lies within a squared distance of 1e-10 of `compareTo`.
class ConditionVariableVector3 final : public ConditionVariable {
public:
    VariableProperty variable;
    Vector3Property compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        // None is checked like other values, because no vector stands for a missing one.
        ExpectKind(value, Boxed::Kind::Vector3, variable);
        const eng::Vector3 a = value.As<eng::Vector3>();
        const eng::Vector3 b = compareTo.GetValue(target);
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        // The axes add up: 6e-6 on two of them gives 7.2e-11 and is equal, on all three 1.08e-10
        // and is not. A NaN component makes the comparison false.
        return dx * dx + dy * dy + dz * dz < EQUAL_SQUARED_DISTANCE;
    }
};

} // namespace Tavrin::Variables
