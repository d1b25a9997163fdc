#pragma once

#include "engine/core/World.h"

#include <cstdint>

namespace eng {

/// A mask with every layer: bit n stands for layer n.
inline constexpr int ALL_LAYERS = -1;
/// What ray casts look at unless told otherwise: every layer but "Ignore Raycast" (layer 2).
inline constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << World::IGNORE_RAYCAST_LAYER);

/// Whether `layer` (0-31) is in `mask`; layers outside 0-31 are in no mask.
constexpr bool InLayerMask(int mask, int layer) {
    return layer >= 0 && layer < World::LAYER_COUNT && ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

} // namespace eng
