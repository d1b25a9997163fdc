#pragma once

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Core {

/// How the on-screen touch stick behaves; the touch stick names it `TouchStick::Mode`.
enum class TouchStickMode : std::int32_t { Continuous = 0, Discrete = 1 };

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TouchStickMode>();
