#pragma once

#include "engine/core/StaticReset.h"

#include <array>
#include <cstdint>

namespace eng {
class World;
} // namespace eng

/// What holds the game paused. The World is paused while any hold is taken (World::SetPaused: game and real time
/// stand still, sound holds its place, the UI still answers) and resumes when the last one is let go.
enum class PauseHold : std::uint8_t {
    Menu,   ///< the pause menu is open: until the player resumes
    Screen, ///< a screen that asks the player something (the ammunition offer) is shown: one hold per screen
    Focus,  ///< the window lost the player's attention in a scene without a pause menu: until it comes back
};

/// The game's pause, over the World's. Each hold is a count, so screens that come and go in any order keep the
/// game paused until the last is gone. The counts are process-wide and reset with every new World.
class GamePause {
public:
    static void Hold(eng::World& world, PauseHold hold);
    /// Lets go of one hold of that kind; nothing when none is held.
    static void Release(eng::World& world, PauseHold hold);
    /// Lets go of every hold of that kind.
    static void ReleaseAll(eng::World& world, PauseHold hold);
    static int Count(PauseHold hold);

    /// The window lost (false) or regained (true) the player's attention: focus, minimising, the application
    /// going to the background. Losing it opens the pause menu when the scene has one, which stays open until the
    /// player resumes; in a scene without one the game pauses until the attention comes back. The frontend calls
    /// this; it is the same path a test takes.
    static void OnFocusChanged(eng::World& world, bool focused);
    /// Whether Escape (and a handset's back key) is the game's now, to open and close its pause menu, rather than
    /// the frontend's to quit with.
    static bool TakesBackKey(eng::World& world);

private:
    static void Apply(eng::World& world);
    static void Reset();

    static constexpr std::size_t KINDS = 3;
    static inline std::array<int, KINDS> HOLDS{};
    static inline eng::StaticReset RESET{&GamePause::Reset};
};
