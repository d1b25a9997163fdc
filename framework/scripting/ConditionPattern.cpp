#include "framework/scripting/ConditionPattern.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionPattern::Value>() {
    static const EnumInfo info{"ConditionPattern.Value", {{"True", 0}, {"False", 1}}};
    return info;
}

namespace Tavrin::Core {

bool ConditionPattern::Check() {
    if (pattern.empty()) return false;
    const auto count = static_cast<std::int32_t>(pattern.size());
    // An index set out of range in the scene file is brought back in, not read past the end.
    if (patternIndex < 0 || patternIndex >= count) patternIndex = 0;
    const Value read = pattern[static_cast<std::size_t>(patternIndex)];
    if (++patternIndex >= count) patternIndex = 0;
    return read == Value::True;
}

} // namespace Tavrin::Core
