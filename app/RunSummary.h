#pragma once

#include "engine/core/RunEvents.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace app {

/// Named events counted under a noun of their own in the summary line ("kill" for the game's kill events).
struct SummaryCount {
    std::string noun;                ///< singular; the line adds an "s" for any other count
    std::vector<std::string> events; ///< normalised event names
};

/// Counts, through the World's RunEvents, what a run's trace would show, for the one line a headless run ends
/// with: a newcomer without a display sees that the game ran and how to see more. Must go before the World.
class RunSummary {
public:
    RunSummary(eng::World& world, std::vector<SummaryCount> counts);
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    /// How the run was made, for the hints at the end of the line.
    struct Setup {
        std::string scene;
        bool traced = false;        ///< a trace was written (no hint on how to get one)
        bool askedHeadless = false; ///< --headless was given, rather than there being no display
    };
    /// The line after "sniper: ": "Range ran 600 frames headless (10 s of game time): 3 kills, 5 events, 4 sounds, 2
    /// camera changes, 6 new objects, 0 warnings, 0 errors; --trace - prints each happening, a display opens the
    /// window". The World's frame count and game time are read now.
    std::string Line(const Setup& setup) const;

private:
    eng::World& world_;
    std::vector<SummaryCount> counts_;
    std::vector<std::uint64_t> counted_; // per entry of counts_
    std::uint64_t events_ = 0;
    std::uint64_t sounds_ = 0;
    std::uint64_t views_ = 0;
    std::uint64_t created_ = 0;
    std::uint64_t warnings_ = 0; // of the log
    std::uint64_t errors_ = 0;
    eng::Subscriptions subscriptions_;
};

} // namespace app
