/*
 * Draws one number, whole or decimal as `step` says, from the World's random source and writes it
 * to a variable.
 */
#include "framework/scripting/ActionVariableRandom.h"

#include "framework/scripting/VariableActionSupport.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionVariableRandom::Step>() {
    static const EnumInfo info{"ActionVariableRandom.Step", {{"Integer", 0}, {"Decimal", 1}}};
    return info;
}

namespace Tavrin::Variables {

bool ActionVariableRandom::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    eng::Random& random = GetWorld().GetRandom();
    float drawn = 0.0f;
    switch (step) {
    case Step::Integer:
        // The bounds are truncated before the draw: 0.5 and 3.9 become 0 and 3, which can give 0,
        // 1 or 2.
        drawn = static_cast<float>(random.RangeInt(TruncateToInt(minValue), TruncateToInt(maxValue)));
        break;
    case Step::Decimal:
        drawn = random.Range(minValue, maxValue);
        break;
    }
    variable.Set(Boxed(drawn), target);
    return true;
}

} // namespace Tavrin::Variables
