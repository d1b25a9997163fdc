/*
 * Builds the closing line of a headless run. The constructor subscribes counters to the World's
 * RunEvents, so only what happens after it is counted; Line then joins the totals with the World's
 * frame count and game time and adds hints. Runner creates the object before the scene loads and
 * asks for the line once the frames are done.
 */
#include "app/RunSummary.h"

#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// Zero takes the plural too: "0 kills", but "1 kill".
std::string Counted(std::uint64_t n, std::string_view noun) {
    return fmt::format("{} {}{}", n, noun, n == 1 ? "" : "s");
}

} // namespace

// counted_ is sized from counts_, not from the moved-from argument, which relies on the header
// declaring counts_ first.
RunSummary::RunSummary(eng::World& world, std::vector<SummaryCount> counts)
    : world_(world), counts_(std::move(counts)), counted_(counts_.size(), 0) {
    eng::RunEvents& events = world.Events();
    subscriptions_.Add(events.namedEventDispatched, [this](std::string_view name, eng::SceneObject*) {
        ++events_;
        // An event listed under two nouns adds one to each, and is in the overall event total as
        // well.
        for (std::size_t i = 0; i < counts_.size(); ++i)
            if (std::find(counts_[i].events.begin(), counts_[i].events.end(), name) != counts_[i].events.end())
                ++counted_[i];
    });
    subscriptions_.Add(events.soundStarted,
                       [this](const eng::AudioSource&, const eng::AudioClip*, bool) { ++sounds_; });
    subscriptions_.Add(events.viewChanged, [this](eng::SceneObject*) { ++views_; });
    subscriptions_.Add(events.objectCreated, [this](eng::SceneObject&) { ++created_; });
    subscriptions_.Add(events.logWritten, [this](eng::LogLevel level, std::string_view) {
        if (level == eng::LogLevel::Warning) ++warnings_;
        if (level == eng::LogLevel::Error) ++errors_;
    });
}

std::string RunSummary::Line(const Setup& setup) const {
    const eng::Time& time = world_.GetTime();
    std::string line = fmt::format("{} ran {} headless ({:.1f} s of game time):", setup.scene,
                                   Counted(time.frameCount, "frame"), time.time);
    for (std::size_t i = 0; i < counts_.size(); ++i)
        line += " " + Counted(counted_[i], counts_[i].noun) + ",";
    line += fmt::format(" {}, {}, {}, {}, {}, {}", Counted(events_, "event"), Counted(sounds_, "sound"),
                        Counted(views_, "camera change"), Counted(created_, "new object"),
                        Counted(warnings_, "warning"), Counted(errors_, "error"));
    std::vector<std::string> hints;
    if (!setup.traced) hints.emplace_back("--trace - prints each happening");
    hints.emplace_back(setup.askedHeadless ? "without --headless it opens a window"
                                           : "a display (DISPLAY or WAYLAND_DISPLAY) opens the window");
    // The window hint is added in either case, so hints[0] exists even for a traced run.
    line += "; " + hints[0];
    if (hints.size() > 1) line += ", " + hints[1];
    return line;
}

} // namespace app
