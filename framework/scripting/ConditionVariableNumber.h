#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/variables/NumberProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Compares a variable, converted to a number (none gives 0, texts are parsed), with `compareTo` by
/// `comparison`: Equal within a relative tolerance of 1e-6 (at least eight times the smallest float),
/// EqualInteger after rounding both to the nearest whole number (halves to the even one), or by order.
class ConditionVariableNumber final : public ConditionVariable {
public:
    VariableProperty variable;
    NumberProperty compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

    /// Whether `a` compares with `b` as `comparison` says; false for an unknown comparison.
    static bool Holds(Comparison comparison, float a, float b);

protected:
    bool Compare(eng::SceneObject* target) override;
};

} // namespace Tavrin::Variables
