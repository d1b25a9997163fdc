#include "engine/core/FixedStepAccumulator.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
// Keeps a step that is due up to rounding from slipping into the next frame.
constexpr double TOLERANCE = 1e-7;
} // namespace

int FixedStepAccumulator::Advance(double seconds, double step, std::uint64_t frame, Log& log) {
    if (seconds > 0.0) lag_ += seconds; // never NaN: it would stop the fixed steps for good
    int due = 0;
    while (lag_ + TOLERANCE >= step) {
        if (due == maximumSteps_) {
            if (!backlogReported_) {
                backlogReported_ = true;
                log.Warning("Frame {}: fixed steps fell {} s of game time behind; at most {} run per frame, the rest "
                            "is dropped (reported once)",
                            frame, lag_, maximumSteps_);
            }
            lag_ = 0.0;
            break;
        }
        lag_ -= step;
        ++due;
    }
    return due;
}

} // namespace eng
