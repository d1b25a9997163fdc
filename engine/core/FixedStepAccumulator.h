#pragma once

#include <cstdint>

namespace eng {

class Log;

/// The lag accumulator of the fixed-step loop: scaled frame time goes in, whole fixed steps come out. One
/// frame gets at most MaximumSteps() of them; a larger backlog (a huge time scale, a tiny fixed step) is
/// dropped rather than caught up with, and logged once per run.
class FixedStepAccumulator {
public:
    static constexpr int DEFAULT_MAXIMUM_STEPS = 32;

    /// Adds `seconds` of game time; returns how many fixed steps of `step` seconds are due now.
    int Advance(double seconds, double step, std::uint64_t frame, Log& log);

    int MaximumSteps() const { return maximumSteps_; }
    /// At least 1; smaller values are ignored.
    void SetMaximumSteps(int steps) {
        if (steps >= 1) maximumSteps_ = steps;
    }

private:
    double lag_ = 0.0;
    int maximumSteps_ = DEFAULT_MAXIMUM_STEPS;
    bool backlogReported_ = false;
};

} // namespace eng
