/*
 * Turns a floating-point global into an integer by ruling out, one after another, each value for
 * which the cast would be undefined.
 */
#include "game/levels/LastLevel.h"

#include "game/common/ConfigurationError.h"
#include "game/common/GameNames.h"

#include "framework/variables/VariablesManager.h"

#include <cmath>
#include <limits>

namespace Tavrin::Core {

std::int32_t LastLevelNumber(const eng::Component& owner, const char* type) {
    const Variables::Boxed value = Variables::VariablesManager::GetGlobal(GameNames::LAST_LEVEL);
    if (!value.Is<float>()) ThrowConfigurationError(owner, type, "\"last-level\" is not a declared Number");
    const float v = value.As<float>();
    constexpr auto LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr auto HIGHEST = std::numeric_limits<std::int32_t>::max();
    // NaN compares false with everything, so it would slip past both range checks and reach the
    // cast.
    if (std::isnan(v)) return LOWEST;
    // 2^31 is the first float above every int32; -2^31 is itself one.
    if (v >= 2147483648.0f) return HIGHEST;
    if (v <= -2147483648.0f) return LOWEST;
    // Truncation makes 3.9 into 3 and -0.5 into 0.
    return static_cast<std::int32_t>(v);
}

} // namespace Tavrin::Core
