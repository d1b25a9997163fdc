/*
 * Declares a condition that measures a list's size against a fixed number. The list is selected
 * per invoker, while the number and the comparison are plain settings.
 */
#pragma once

#include "framework/variables/HelperListVariable.h"

#include "framework/core/ICondition.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Whether a list exists and its item count compares with `count` as `comparison` says.
class ConditionListVariableCount : public Core::ICondition {
public:
    using ICondition::Check;

    enum class Comparison : std::int32_t { Equals = 0, Different = 1, LessThan = 2, GreaterThan = 3 };

    HelperListVariable listVariable;
    Comparison comparison = Comparison::Equals;
    // With the defaults, Equals and 0, the condition holds for a list that exists and is empty.
    std::int32_t count = 0;

    bool Check(eng::SceneObject* target) override;

    template <class V> void Fields(V& v) {
        v("listVariable", listVariable);
        v("comparison", comparison);
        v("count", count);
    }
};

} // namespace Tavrin::Variables

// Declared in the header because a specialization must be visible before its first use in each
// source file.
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ConditionListVariableCount::Comparison>();
