#pragma once

#include "engine/core/Component.h"

/// Copies the player's progress from the preference store into the global variables when its scene starts, with
/// first-run defaults: before its first frame "last-level", "total-ammo" and "total-coins" are set to -1, and one
/// frame later to the stored values (a level or ammunition of 0 or less gives 1 and 50, negative coins 0). The
/// store itself is never written. The final write is a routine on this component: switched off or destroyed
/// before then, the variables stay at -1.
class InıtPlayerRefs : public eng::Behavior {
public:
    static constexpr float DEFAULT_LAST_LEVEL = 1.0f;
    static constexpr float DEFAULT_TOTAL_AMMO = 50.0f;
    static constexpr float DEFAULT_TOTAL_COINS = 0.0f;

    /// The stored values, read before the first frame (0 for an absent key).
    float lastLevel = 0.0f;
    float totalAmmo = 0.0f;
    float totalCoins = 0.0f;

    void OnFirstFrame() override;
};
