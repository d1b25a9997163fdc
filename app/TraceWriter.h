#pragma once

#include "engine/core/RunEvents.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class World;
} // namespace eng

namespace app {

/// Writes what happens in a run as JSON lines, one per happening, in the order they happen:
/// `{"frame":N,"kind":K,...}` with the World's frame number (0 for the initial scene load) and the kind's fields
/// in the order given. Objects are named by their path from the scene root. Numbers with a fraction are written
/// as the 32-bit floats the simulation shares, in their shortest text (0.2, not 0.20000000298); non-finite ones
/// as null.
///
/// It subscribes to the World's RunEvents; detach, or destroy the writer, before the World goes away.
class TraceWriter {
public:
    /// Writes to `out`, which must outlive the writer. Each line is flushed as it is written, so a run that dies
    /// leaves its trace up to that point.
    explicit TraceWriter(std::ostream& out);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Traces the World's happenings: "log", "create", "destroy", "active", "timescale", "pause", "scene", "pref",
    /// "event", "camera", "fov", "sound", "animator". Frame numbers come from this World.
    void Attach(eng::World& world);
    /// Writes a "pose" line for each object at one of `paths` (names from the scene root joined by "/") at the
    /// end of every frame in which its world position or rotation differs from the one last written; an object
    /// that is not there is skipped, and written again once it is. Needs Attach first.
    void Watch(std::vector<std::string> paths);
    /// Writes the pose lines due now (the end of the initial load, before frame 1).
    void SampleWatches();
    /// Undoes Attach and Watch.
    void Detach();

    /// Writes one line of `kind` with `fields` (an object, or null for none) after frame and kind. Nothing once
    /// a write has failed.
    void Write(std::string_view kind, nlohmann::ordered_json fields);
    /// Whether a line could not be written or flushed; the trace is then cut short and the run should stop.
    bool Failed() const { return failed_; }
    /// Why it failed ("No space left on device"); empty when the system did not say.
    const std::string& FailureReason() const { return failureReason_; }

    /// Adds `listener` to `event` (one of the World's RunEvents) until Detach: how the layers above the engine
    /// add lines of their own.
    template <class E, class F> void Follow(E& event, F&& listener) {
        subscriptions_.Add(event, std::forward<F>(listener));
    }

    /// The text of one line, without its newline.
    static std::string FormatLine(std::uint64_t frame, std::string_view kind, const nlohmann::ordered_json& fields);

private:
    struct Watched {
        std::string path;
        bool known = false; // a pose was written and the object is still there
        eng::Vector3 position;
        eng::Vector3 rotation; // Euler degrees, as written
    };

    std::ostream& out_;
    eng::World* world_ = nullptr;
    eng::Subscriptions subscriptions_;
    std::vector<Watched> watched_;
    int watchHook_ = 0;
    bool failed_ = false;
    std::string failureReason_;
};

} // namespace app
