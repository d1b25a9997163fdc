#include "framework/scripting/ConditionVariableNumber.h"

#include "engine/math/Mathf.h"

namespace Tavrin::Variables {

bool ConditionVariableNumber::Holds(Comparison comparison, float a, float b) {
    switch (comparison) {
    case Comparison::Equal:
        return eng::math::Approximately(a, b);
    case Comparison::EqualInteger:
        // Compared as rounded floats, not as integers, so that values beyond the integer range stay distinct.
        return eng::math::Round(a) == eng::math::Round(b);
    case Comparison::Less:
        return a < b;
    case Comparison::LessOrEqual:
        return a <= b;
    case Comparison::Greater:
        return a > b;
    case Comparison::GreaterOrEqual:
        return a >= b;
    }
    return false;
}

bool ConditionVariableNumber::Compare(eng::SceneObject* target) {
    const float a = variable.Get(target).ToNumber();
    return Holds(comparison, a, compareTo.GetValue(target));
}

} // namespace Tavrin::Variables
