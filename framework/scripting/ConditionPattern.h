#pragma once

#include "framework/core/ICondition.h"

#include "engine/core/Fields.h"

#include <cstdint>
#include <vector>

namespace Tavrin::Core {

/// Answers from a repeating sequence, for scripts that react only every other time or in a fixed rhythm. The
/// position advances only when the condition is evaluated, and is kept for the life of the component.
class ConditionPattern : public ICondition {
public:
    using ICondition::Check;

    enum class Value : std::int32_t { True = 0, False = 1 };

    std::vector<Value> pattern{Value::True, Value::False};
    /// Position of the next answer.
    std::int32_t patternIndex = 0;

    /// The element at patternIndex, then advances (wrapping); false for an empty pattern, which stays put.
    bool Check() override;

    template <class V> void Fields(V& v) {
        v("pattern", pattern);
        v("patternIndex", patternIndex);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionPattern::Value>();
