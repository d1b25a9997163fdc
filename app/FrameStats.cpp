#include "app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

void FrameStats::Add(double seconds) {
    seconds_.push_back(seconds > 0.0 ? seconds : 0.0);
    sortedValid_ = false;
}

double FrameStats::Percentile(double percent) const {
    if (seconds_.empty()) return 0.0;
    if (!sortedValid_) {
        sorted_ = seconds_;
        std::sort(sorted_.begin(), sorted_.end());
        sortedValid_ = true;
    }
    const double p = percent > 0.0 ? (percent < 100.0 ? percent : 100.0) : 0.0;
    const auto n = static_cast<double>(sorted_.size());
    const double rank = std::ceil(p / 100.0 * n);
    const std::size_t index = rank > 1.0 ? static_cast<std::size_t>(rank) - 1 : 0;
    return sorted_[index];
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
