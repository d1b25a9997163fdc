/*
 * Copies parameter values between two settings of one type by pairing their Parameters() lists by
 * index, which relies on both lists having the same field order.
 */
#include "engine/graphics/ScreenEffectSettings.h"

#include <cassert>

namespace eng {

void ScreenEffectSettings::AssignValues(ScreenEffectSettings& other) {
    const std::vector<OverridableBase*> mine = Parameters(), theirs = other.Parameters();
    assert(mine.size() == theirs.size());
    // Where asserts are compiled out, unequal lists are paired only up to the shorter one.
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        mine[i]->AssignValue(*theirs[i]);
}

void ScreenEffectSettings::OverrideWith(ScreenEffectSettings& other) {
    const std::vector<OverridableBase*> mine = Parameters(), theirs = other.Parameters();
    assert(mine.size() == theirs.size());
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        if (theirs[i]->overrideState) mine[i]->AssignValue(*theirs[i]);
}

} // namespace eng
