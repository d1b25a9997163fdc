#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Writes a number drawn from the World's seeded random source into a variable, as a 32-bit float:
/// Integer: a whole number from `minValue` up to but not including `maxValue` (both taken towards zero first;
/// `minValue` itself when the range is empty); Decimal: a float from `minValue` to `maxValue`, both included.
class ActionVariableRandom : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class Step : std::int32_t { Integer = 0, Decimal = 1 };

    float minValue = 0.0f;
    float maxValue = 10.0f;
    Step step = Step::Decimal;
    VariableProperty variable;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("step", step);
        v("variable", variable);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionVariableRandom::Step>();
