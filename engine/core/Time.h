#pragma once

#include <cstdint>

namespace eng {

/// The clocks of one run, advanced only by World::Step. Seconds throughout.
struct Time {
    /// Game time: the sum of scaled frame times.
    double time = 0.0;
    /// Real time since the run began: the sum of unscaled frame times, whatever the time scale.
    double realTime = 0.0;
    /// Scaled, clamped frame time of the current frame; the fixed step while fixed steps run.
    float deltaTime = 0.0f;
    /// Frame time before scaling and clamping.
    float unscaledDeltaTime = 0.0f;
    /// Multiplier of game time; never negative.
    float timeScale = 1.0f;
    /// Length of one fixed step in game seconds.
    float fixedDeltaTime = 0.02f;
    /// Largest scaled frame time before scaling: a long hitch does not become one huge step.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Game time at the start of the current fixed step.
    double fixedTime = 0.0;
    /// Frames begun so far; the initial scene load happens in frame 0.
    std::uint64_t frameCount = 0;
    /// True while fixed steps are being run.
    bool inFixedStep = false;
};

} // namespace eng
