#pragma once

#include <cstdint>

namespace eng {
class Component;
} // namespace eng

namespace Tavrin::Core {

/// The global "last-level" as a level number: truncated toward zero. A value no 32-bit integer holds is
/// clamped to the nearest one, and NaN reads as the smallest, so that no conversion is ever undefined; both are
/// levels that do not exist. A "last-level" that is not a declared Number is a configuration error of `owner`.
std::int32_t LastLevelNumber(const eng::Component& owner, const char* type);

} // namespace Tavrin::Core
