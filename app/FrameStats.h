#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

/// Wall-clock times of a run's frames, for `--fps`. The app measures them around each frame; the simulation
/// never sees them.
class FrameStats {
public:
    /// Records one frame that took `seconds` (negative and NaN count as 0).
    void Add(double seconds);
    std::size_t Count() const { return seconds_.size(); }

    /// The `percent` percentile (0 to 100) by nearest rank, in seconds: the smallest time that at least that share
    /// of frames do not exceed (the median of an even count is the lower middle one). 0 without frames.
    double Percentile(double percent) const;

    /// One line: "sniper: 600 frames in 10.02 s, 59.9 fps; frame ms min 15.10, median 16.67, p95 17.90, p99 20.31,
    /// max 33.02". `elapsedSeconds` is the run's time from its first frame to its last, which the rate divides.
    std::string Summary(double elapsedSeconds) const;

private:
    std::vector<double> seconds_;
    mutable std::vector<double> sorted_;
    mutable bool sortedValid_ = false;
};

} // namespace app
