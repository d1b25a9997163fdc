/*
 * Collects frame times in a fixed-size histogram and reads percentiles back from it. Add turns
 * each time into whole microseconds and counts it in the bucket BucketOf picks; Percentile walks
 * the counts in ascending order and turns the bucket it stops at back into a time with MiddleOf.
 * BucketOf and MiddleOf must therefore stay inverse to each other.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>

namespace app {

namespace {

/// Times are counted up to 2^32 µs (about 71 minutes); longer ones land in the last bucket.
constexpr int MICROSECOND_BITS = 32;
constexpr int SUB_BUCKET_BITS = std::bit_width(FrameStats::SUB_BUCKETS) - 1;
static_assert(std::uint64_t{1} << SUB_BUCKET_BITS == FrameStats::SUB_BUCKETS, "a power of two");
constexpr std::uint64_t MAX_MICROS = (std::uint64_t{1} << MICROSECOND_BITS) - 1;

} // namespace

// Bucket b of doubling k >= 1 holds [ (S + j) << (k - 1), (S + j + 1) << (k - 1) ) for j in [0, S), S =
// SUB_BUCKETS; doubling 0 is the exact range [0, 2S).
std::size_t FrameStats::BucketOf(std::uint64_t micros) {
    if (micros > MAX_MICROS) micros = MAX_MICROS;
    if (micros < EXACT_MICROSECONDS) return static_cast<std::size_t>(micros);
    // For 16667 the bit width is 15, so shift is 4, micros >> 4 is 1041 and the bucket is 4 * 1024
    // + 1041 = 5137.
    const int shift = std::bit_width(micros) - SUB_BUCKET_BITS - 1; // micros >> shift lies in [S, 2S)
    return static_cast<std::size_t>(static_cast<std::uint64_t>(shift) * SUB_BUCKETS + (micros >> shift));
}

double FrameStats::MiddleOf(std::size_t bucket) {
    if (bucket < EXACT_MICROSECONDS) return static_cast<double>(bucket);
    // Undoes BucketOf: bucket 5137 gives shift 4 and low 1041 << 4 = 16656. It holds the 16 whole
    // values 16656 to 16671, whose middle is 16663.5.
    const std::uint64_t shift = bucket / SUB_BUCKETS - 1;
    const std::uint64_t low = (bucket - shift * SUB_BUCKETS) << shift;
    const double width = static_cast<double>(std::uint64_t{1} << shift);
    return static_cast<double>(low) + (width - 1.0) / 2.0;
}

FrameStats::FrameStats() : buckets_(BucketOf(MAX_MICROS) + 1, 0) {}

void FrameStats::Add(double seconds) {
    const double s = seconds > 0.0 ? seconds : 0.0;
    const double micros = std::round(s * 1e6);
    // The comparison comes before the cast because converting an infinite or too large double to
    // an integer is undefined.
    ++buckets_[BucketOf(micros < static_cast<double>(MAX_MICROS) ? static_cast<std::uint64_t>(micros) : MAX_MICROS)];
    if (count_ == 0 || s < min_) min_ = s;
    if (count_ == 0 || s > max_) max_ = s;
    ++count_;
}

double FrameStats::Percentile(double percent) const {
    if (count_ == 0) return 0.0;
    const double p = percent > 0.0 ? (percent < 100.0 ? percent : 100.0) : 0.0;
    // Nearest rank, counted from 1: the median of 4 frames is rank 2, the lower middle one.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(count_));
    const std::uint64_t wanted = rank > 1.0 ? static_cast<std::uint64_t>(rank) : 1;
    if (wanted == 1) return min_;
    if (wanted >= count_) return max_;
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
        seen += buckets_[b];
        if (seen < wanted) continue;
        const double value = MiddleOf(b) / 1e6;
        // A bucket's middle can lie outside the times really recorded, so it is held between the
        // exact extremes.
        return value < min_ ? min_ : (value > max_ ? max_ : value);
    }
    return max_;
}

std::string FrameStats::Summary(double elapsedSeconds) const {
    const double elapsed = elapsedSeconds > 0.0 ? elapsedSeconds : 0.0;
    const double fps = elapsed > 0.0 ? static_cast<double>(Count()) / elapsed : 0.0;
    auto ms = [this](double percent) { return Percentile(percent) * 1000.0; };
    return fmt::format("sniper: {} frames in {:.2f} s, {:.1f} fps; frame ms min {:.2f}, median {:.2f}, p95 {:.2f}, "
                       "p99 {:.2f}, max {:.2f}",
                       Count(), elapsed, fps, ms(0.0), ms(50.0), ms(95.0), ms(99.0), ms(100.0));
}

} // namespace app
