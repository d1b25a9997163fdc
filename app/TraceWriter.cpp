/*
 * Turns what happens in a World into JSON lines on a stream. Attach subscribes one listener per
 * event; a listener packs its arguments into an ordered JSON object and hands it to Write, which
 * takes the frame number from the World, formats the line through FormatLine and flushes it.
 * Watched paths take a second route: an end-of-frame hook looks the objects up again and writes
 * their pose when it has changed. Both routes depend on world_, which is null outside Attach and
 * Detach.
 */
#include "app/TraceWriter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

std::string DumpScalar(const Json& j) {
    // Log text may hold any bytes (file names, user data); a trace line must stay valid JSON whatever it holds.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Walks the value by hand, because a plain dump would print a float stored as a double with all
// its double digits. Objects and arrays recurse; strings, integers, booleans and null fall through
// to DumpScalar.
void Append(std::string& out, const Json& j) {
    switch (j.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += DumpScalar(Json(it.key()));
            out += ':';
            Append(out, it.value());
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ',';
            Append(out, j[i]);
        }
        out += ']';
        break;
    }
    case Json::value_t::number_float: {
        // Narrowing first lets the formatter see the float the simulation held, so 0.2f gives 0.2.
        // Infinity and NaN have no JSON form and become null.
        const auto f = static_cast<float>(j.get<double>());
        out += std::isfinite(f) ? eng::FormatFloat(f) : std::string("null");
        break;
    }
    default:
        out += DumpScalar(j);
    }
}

Json PathOrNull(const eng::SceneObject* object) {
    return object ? Json(object->Path()) : Json(nullptr);
}

Json Vector(eng::Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

// Exact comparison without a tolerance: the smallest drift counts as a change, and a pose holding
// NaN never equals itself.
bool Same(eng::Vector3 a, eng::Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// The live object at `path` (names from a scene root joined by "/"): the first match in the loaded scenes in
/// load order, then among the objects kept across loads, each level in sibling order. Inactive objects count.
eng::SceneObject* FindByPath(eng::World& world, std::string_view path) {
    auto findIn = [path](const std::vector<eng::SceneObject*>& roots) -> eng::SceneObject* {
        // Depth first over every object whose own path is a prefix of `path`, so repeated names at one level
        // (two "Body" children) do not hide a match under the second one.
        std::vector<std::pair<eng::SceneObject*, std::size_t>> stack; // object, where its name starts in `path`
        // Pushed in reverse so that the first root is popped first, which keeps sibling order; the
        // children below are pushed the same way.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            stack.emplace_back(*it, 0);
        while (!stack.empty()) {
            auto [object, from] = stack.back();
            stack.pop_back();
            // Skips the whole subtree too, since the children are only pushed further down.
            if (object->IsDestroyed()) continue;
            const std::string& name = object->Name();
            // The offset is at most path.size(), so compare cannot throw. With the path
            // "Root/Body", "Root" matches at 0 and ends at 4, where the slash sends its children
            // on with offset 5; "Body" then ends at 9, the full length. "Roo" matches as text as
            // well, but the character after it is no slash, so it is dropped.
            if (path.compare(from, name.size(), name) != 0) continue;
            const std::size_t end = from + name.size();
            if (end == path.size()) return object;
            if (path[end] != '/') continue;
            const auto& children = object->GetTransform().Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.emplace_back(&(*it)->Object(), end + 1);
        }
        return nullptr;
    };
    for (const auto& scene : world.Scenes())
        if (eng::SceneObject* o = findIn(scene->Roots())) return o;
    return findIn(world.KeptScene().Roots());
}

} // namespace

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {}

// The listeners and the frame hook capture this, so they must be gone before the members they use.
TraceWriter::~TraceWriter() {
    Detach();
}

// Frame 12, kind "pause" and a field paused of true give
// {"frame":12,"kind":"pause","paused":true}. Fields that are not an object add nothing, which
// leaves a line of frame and kind alone.
std::string TraceWriter::FormatLine(std::uint64_t frame, std::string_view kind, const Json& fields) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"kind\":" + DumpScalar(Json(kind));
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line += ',';
            line += DumpScalar(Json(it.key()));
            line += ':';
            Append(line, it.value());
        }
    }
    line += '}';
    return line;
}

void TraceWriter::Write(std::string_view kind, Json fields) {
    // The first failure is final: failed_ is not reset, even by Detach.
    if (failed_) return;
    const std::uint64_t frame = world_ ? world_->GetTime().frameCount : 0;
    // Cleared so that a non-zero value after a failure comes from this write and not from some
    // earlier call.
    errno = 0;
    out_ << FormatLine(frame, kind, fields) << '\n';
    out_.flush();
    if (out_) return;
    // A full disk shows here, at the latest at the flush; the rest of the run would write into the void.
    failed_ = true;
    if (errno != 0) failureReason_ = std::strerror(errno);
}

void TraceWriter::Attach(eng::World& world) {
    // A second Attach is ignored, even for another World, until Detach; otherwise each happening
    // would be written twice.
    if (world_) return;
    world_ = &world;
    eng::RunEvents& events = world.Events();
    Follow(events.logWritten, [this](eng::LogLevel level, std::string_view text) {
        Write("log", Json{{"level", eng::LogLevelName(level)}, {"text", text}});
    });
    Follow(events.objectCreated, [this](eng::SceneObject& o) { Write("create", Json{{"object", o.Path()}}); });
    Follow(events.objectDestroyed, [this](eng::SceneObject& o) { Write("destroy", Json{{"object", o.Path()}}); });
    Follow(events.activeChanged, [this](eng::SceneObject& o, bool active) {
        Write("active", Json{{"object", o.Path()}, {"active", active}});
    });
    Follow(events.timeScaleChanged, [this](float scale) { Write("timescale", Json{{"value", scale}}); });
    Follow(events.pausedChanged, [this](bool paused) { Write("pause", Json{{"paused", paused}}); });
    Follow(events.sceneLoaded, [this](eng::Scene& s, eng::LoadSceneMode mode) {
        Write("scene", Json{{"op", "load"}, {"name", s.Name()}, {"mode", eng::LoadSceneModeName(mode)}});
    });
    Follow(events.sceneUnloaded, [this](eng::Scene& s) { Write("scene", Json{{"op", "unload"}, {"name", s.Name()}}); });
    Follow(events.preferenceWritten, [this](std::string_view key, std::string_view value) {
        Write("pref", Json{{"key", key}, {"value", value}});
    });
    Follow(events.namedEventDispatched, [this](std::string_view name, eng::SceneObject* invoker) {
        Write("event", Json{{"name", name}, {"invoker", PathOrNull(invoker)}});
    });
    Follow(events.viewChanged, [this](eng::SceneObject* view) { Write("camera", Json{{"object", PathOrNull(view)}}); });
    Follow(events.fieldOfViewChanged, [this](float fov) { Write("fov", Json{{"value", fov}}); });
    // Builds the listener for both sound events. The inner lambda keeps op as a view, which is
    // sound only because the callers pass string literals that live as long as the program.
    auto sound = [this](std::string_view op) {
        return [this, op](const eng::AudioSource& source, const eng::AudioClip* clip, bool oneShot) {
            Write("sound", Json{{"op", op},
                                {"clip", clip ? Json(clip->Name()) : Json(nullptr)},
                                {"object", source.Object().Path()},
                                {"channel", oneShot ? "oneshot" : "main"}});
        };
    };
    Follow(events.soundStarted, sound("start"));
    Follow(events.soundStopped, sound("stop"));
    Follow(events.animatorParameterChanged,
           [this](eng::Component& animator, std::string_view parameter, eng::AnimatorValue value) {
               // Converts whichever alternative the variant holds, so the value keeps its own JSON
               // type instead of becoming text.
               Json v = std::visit([](auto x) { return Json(x); }, value);
               Write("animator", Json{{"object", animator.Object().Path()}, {"parameter", parameter}, {"value", v}});
           });
}

// May be called repeatedly: new paths join the earlier ones and share one hook. A path given twice
// has two entries and so writes its lines twice. Before Attach the paths are dropped.
void TraceWriter::Watch(std::vector<std::string> paths) {
    if (!world_) return;
    for (std::string& p : paths) {
        Watched& w = watched_.emplace_back();
        w.path = std::move(p);
    }
    // A zero watchHook_ means no hook is registered; this check keeps a later call from adding a
    // second one, which would sample everything twice a frame.
    if (watchHook_ == 0 && !watched_.empty())
        watchHook_ = world_->AddFrameHook(eng::FramePhase::EndOfFrame, [this] { SampleWatches(); });
}

// Compares only the state at the moment of sampling: an object that moves from x 0 to 1 and back
// within a frame writes nothing.
void TraceWriter::SampleWatches() {
    if (!world_) return;
    for (Watched& w : watched_) {
        // Looked up anew each time, as no pointer is kept that a destroyed object could leave
        // dangling. If another object takes over the path between samples, it is compared with the
        // pose of the one before.
        const eng::SceneObject* o = FindByPath(*world_, w.path);
        if (!o) {
            // Forgets the old pose, so an object that returns is written even if it stands exactly
            // where it was.
            w.known = false;
            continue;
        }
        const eng::Transform& t = o->GetTransform();
        const eng::Vector3 position = t.Position();
        const eng::Vector3 rotation = t.EulerAngles();
        if (w.known && Same(position, w.position) && Same(rotation, w.rotation)) continue;
        w.known = true;
        w.position = position;
        w.rotation = rotation;
        Write("pose", Json{{"object", w.path}, {"position", Vector(position)}, {"rotation", Vector(rotation)}});
    }
}

// Also drops the listeners that other layers added through Follow. The hook is removed through
// world_, so that pointer is cleared last; afterwards Attach can be called again.
void TraceWriter::Detach() {
    subscriptions_.Clear();
    if (world_ && watchHook_ != 0) world_->RemoveFrameHook(watchHook_);
    watchHook_ = 0;
    watched_.clear();
    world_ = nullptr;
}

} // namespace app
