#pragma once

#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace eng {
class CameraRegistry;
class PreferenceStore;
class SceneManager;
} // namespace eng

namespace app {

/// Writes what happens in a run as JSON lines, one per happening, in the order they happen:
/// `{"frame":N,"kind":K,...}` with the World's frame number (0 for the initial scene load) and the kind's fields
/// in the order given. Objects are named by their path from the scene root. Numbers with a fraction are written
/// as the 32-bit floats the simulation shares, in their shortest text (0.2, not 0.20000000298); non-finite ones
/// as null.
///
/// Attaching takes over the World's observers (the ones set before are still called, and are put back on
/// detach), its time-scale listener, a log sink, and the scene manager's and preference store's notifications.
/// Detach, or destroy the writer, before any of them goes away.
class TraceWriter {
public:
    /// Writes to `out`, which must outlive the writer. Each line is flushed as it is written, so a run that dies
    /// leaves its trace up to that point.
    explicit TraceWriter(std::ostream& out);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Traces the World's log (kind "log"), object creation, destruction and activation ("create", "destroy",
    /// "active") and time-scale changes ("timescale"). Frame numbers come from this World.
    void Attach(eng::World& world);
    /// Traces scene loads and unloads ("scene").
    void Attach(eng::SceneManager& scenes);
    /// Traces preference writes ("pref").
    void Attach(eng::PreferenceStore& prefs);
    /// Writes a `camera` line each time the view shown changes (a shot camera's object while one drives it).
    void Attach(eng::CameraRegistry& cameras);
    /// Undoes every Attach.
    void Detach();

    /// Writes one line of `kind` with `fields` (an object, or null for none) after frame and kind.
    void Write(std::string_view kind, nlohmann::ordered_json fields);

    /// The text of one line, without its newline.
    static std::string FormatLine(std::uint64_t frame, std::string_view kind, const nlohmann::ordered_json& fields);

private:
    std::ostream& out_;
    eng::World* world_ = nullptr;
    eng::World::Observers previous_;
    int logSink_ = 0;
    eng::SceneManager* scenes_ = nullptr;
    int loadedId_ = 0;
    int unloadedId_ = 0;
    eng::PreferenceStore* prefs_ = nullptr;
    eng::CameraRegistry* cameras_ = nullptr;
};

} // namespace app
