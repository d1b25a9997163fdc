#pragma once

#include <cstdint>
#include <string_view>

namespace eng {
class World;
} // namespace eng

/// The game's own bookkeeping of the player's way through the levels, beside its progress keys and under keys of
/// its own (see GameNames): the highest level reached, which "last-level" alone forgets once a level is replayed,
/// and the levels finished since the last interstitial ad.
class GameProgress {
public:
    /// Levels of the game, 1 to LEVEL_COUNT.
    static constexpr std::int32_t LEVEL_COUNT = 7;
    /// Levels finished between two interstitials at least.
    static constexpr std::int32_t LEVELS_PER_INTERSTITIAL = 2;

    /// The number of a level scene ("Level_3" is 3); 0 for any other name.
    static std::int32_t LevelOfScene(std::string_view sceneName);
    /// The level of the active scene; 0 when it is none.
    static std::int32_t CurrentLevel(const eng::World& world);
    /// The highest level reached: the record, "last-level" (stored, and the global variable) and the level being
    /// played, whichever is highest, within 1 to LEVEL_COUNT.
    static std::int32_t HighestReached(const eng::World& world);
    /// Writes the record, so that replaying an earlier level keeps the later ones open.
    static void RecordHighest(eng::World& world);

    /// Loads the active scene anew (at the end of the frame): from its file when it was given as one, else by name.
    static void ReloadLevel(eng::World& world);
    /// Time back to normal speed for a level that starts while the kill camera had it slowed (the level left
    /// from the pause menu in the middle of one): nothing else would ever bring it back.
    static void StartAtNormalSpeed(eng::World& world);

    /// Levels finished since the last interstitial was asked for.
    static std::int32_t LevelsSinceInterstitial(const eng::World& world);
    static void SetLevelsSinceInterstitial(eng::World& world, std::int32_t levels);
};
