/*
 * Turns the property's float value into a whole number by flooring it and clamping it to the
 * 32-bit range.
 */
#include "framework/variables/NumberProperty.h"

#include <cmath>
#include <limits>

namespace Tavrin::Variables {

std::int32_t NumberProperty::GetInt(eng::SceneObject* invoker) {
    const double floored = std::floor(static_cast<double>(GetValue(invoker)));
    if (std::isnan(floored)) return 0;
    // The limits are doubles because a float cannot hold 2147483647 exactly; it rounds to
    // 2147483648, which would pass the check and overflow the cast.
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    if (floored < LOWEST) return std::numeric_limits<std::int32_t>::min();
    if (floored > HIGHEST) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(floored);
}

} // namespace Tavrin::Variables
