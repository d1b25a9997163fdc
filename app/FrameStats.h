#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// Wall-clock times of a run's frames, for `--fps`. The app measures them around each frame; the simulation
/// never sees them.
///
/// Memory stays the same however long the run: times go into a histogram of whole microseconds, exact below
/// EXACT_MICROSECONDS and with buckets at most 1/SUB_BUCKETS of their value wide above it (so a percentile is
/// within 0.05% of the true one, 16.667 ms ± 8 µs); the minimum and maximum are kept exactly. Times from 71
/// minutes up share the last bucket.
class FrameStats {
public:
    /// Buckets per doubling of the time above the exact range.
    static constexpr std::uint64_t SUB_BUCKETS = 1024;
    /// Times below this many microseconds have a bucket each.
    static constexpr std::uint64_t EXACT_MICROSECONDS = 2 * SUB_BUCKETS;

    FrameStats();

    /// Records one frame that took `seconds` (negative and NaN count as 0).
    void Add(double seconds);
    std::uint64_t Count() const { return count_; }
    /// Bytes the statistics hold, the same however many frames were added.
    std::size_t MemoryBytes() const { return sizeof(*this) + buckets_.capacity() * sizeof(std::uint64_t); }

    /// The `percent` percentile (0 to 100) by nearest rank, in seconds: the smallest time that at least that share
    /// of frames do not exceed (the median of an even count is the lower middle one), as the middle of its bucket
    /// within the least and the greatest time; exact at 0 and 100. 0 without frames.
    double Percentile(double percent) const;

    /// One line: "sniper: 600 frames in 10.02 s, 59.9 fps; frame ms min 15.10, median 16.67, p95 17.90, p99 20.31,
    /// max 33.02". `elapsedSeconds` is the run's time from its first frame to its last, which the rate divides.
    std::string Summary(double elapsedSeconds) const;

private:
    static std::size_t BucketOf(std::uint64_t micros);
    /// The middle of a bucket, in microseconds.
    static double MiddleOf(std::size_t bucket);

    std::vector<std::uint64_t> buckets_;
    std::uint64_t count_ = 0;
    double min_ = 0.0;
    double max_ = 0.0;
};

} // namespace app
