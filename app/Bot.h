#pragma once

#include "app/InputScript.h"

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Input;
class World;
} // namespace eng

namespace app {

/// Something the bot may shoot: where to aim, and its radius there (how far off the aim may be).
struct BotTarget {
    eng::Vector3 point;
    float radius = 0.5f;
};

/// Lists what is alive and worth shooting now (the game knows what a zombie is; the bot does not).
using BotTargetFinder = std::function<std::vector<BotTarget>(eng::World&)>;

/// A headless player that acts only through the input a player makes, one decision a frame: it skips an ad,
/// takes the ammunition offer ("Watch an ad"), retries a lost level, presses play on the level screen, turns the aiming
/// stick towards the nearest target until the screen's centre is on it, and fires. It reads what a player sees: the UI
/// on the screen and the shown camera's view. Deterministic for a given seed (its reaction times and aim jitter come
/// from it).
class Bot {
public:
    /// UI names it looks for.
    static constexpr const char* PLAY_BUTTON = "PlayButton";
    static constexpr const char* FINISHED_BUTTON = "StartFromBeginning";
    static constexpr const char* FIRE_BUTTON = "ShootButton";
    static constexpr const char* AIM_STICK = "Joystick";
    static constexpr const char* AD_SKIP_BUTTON = "AdSkipButton";
    /// The ammunition offer's choice it takes, and the failure screen's way back into the level.
    static constexpr const char* WATCH_AD_BUTTON = "WatchAdButton";
    static constexpr const char* RETRY_BUTTON = "RetryButton";

    /// Starts playing; `world` and `input` must outlive the bot.
    Bot(eng::World& world, eng::Input& input, std::uint64_t seed, BotTargetFinder targets);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Whether the congratulations screen has been seen: the game is won.
    bool Finished() const { return finished_; }
    /// Shots fired so far.
    int Shots() const { return shots_; }

private:
    void Decide();
    /// Presses the UI object `name` if it is on the screen; true when pressed.
    bool PressIfShown(const char* name);
    void Aim();
    void HoldStick(float x, float y);
    void ReleaseStick();
    void Wait(int minFrames, int maxFrames);

    eng::World& world_;
    eng::Input& input_;
    BotTargetFinder targets_;
    eng::Random random_;
    InputScriptPlayer hands_;
    int source_ = 0;
    int waitFrames_ = 0;
    bool stickHeld_ = false;
    bool finished_ = false;
    int shots_ = 0;
    /// Jitter of the aim within the target, drawn anew for each shot, as a fraction of its radius.
    float jitterX_ = 0.0f;
    float jitterY_ = 0.0f;
    /// The aim error summed over time near the target (degrees × seconds, scaled by TRACKING_GAIN): what lets
    /// the aim keep up with a target that walks across the view instead of trailing it.
    float trackX_ = 0.0f;
    float trackY_ = 0.0f;
};

} // namespace app
