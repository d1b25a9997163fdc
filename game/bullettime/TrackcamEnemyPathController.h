#pragma once

#include "game/bullettime/TrackcamPathController.h"

#include <cstdint>
#include <vector>

/// A track template for the view at the zombie: usable only where its volume holds nothing on an excluded layer.
class TrackcamEnemyPathController : public TrackcamPathController {
public:
    /// The layers that must not be inside the volume. Each entry is compared with a collider's layer NUMBER by
    /// plain equality, not as a bit mask: an entry 8 blocks layer 8 (not layer 3). Levels are authored that way.
    std::vector<std::int32_t> excludedMasks;

    template <class V> void Fields(V& v) { v("excludedMasks", excludedMasks); }

    /// Asks physics for every collider (all layers, triggers included) overlapping the volume: centred on
    /// `target`'s world position plus boxCollider's centre (world axes, neither turned nor scaled), half its size,
    /// turned by `orientation`. The first one, nearest first, on an excluded layer makes the track not clear: its
    /// object's name goes to the log and "not free" to the error log. Clear when nothing excluded overlaps.
    /// A missing boxCollider or physics world is a configuration error.
    bool CheckIfPathISClear(const eng::Transform& target, float distance, eng::Quaternion orientation) override;
};
