#include "app/TraceWriter.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"

#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

std::string DumpScalar(const Json& j) {
    // Log text may hold any bytes (file names, user data); a trace line must stay valid JSON whatever it holds.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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
        const auto f = static_cast<float>(j.get<double>());
        out += std::isfinite(f) ? eng::FormatFloat(f) : std::string("null");
        break;
    }
    default:
        out += DumpScalar(j);
    }
}

} // namespace

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {}

TraceWriter::~TraceWriter() {
    Detach();
}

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
    const std::uint64_t frame = world_ ? world_->GetTime().frameCount : 0;
    out_ << FormatLine(frame, kind, fields) << '\n';
    out_.flush();
}

void TraceWriter::Attach(eng::World& world) {
    if (world_) return;
    world_ = &world;
    logSink_ = world.GetLog().AddSink([this](eng::LogLevel level, std::string_view text) {
        Write("log", Json{{"level", eng::LogLevelName(level)}, {"text", text}});
    });
    eng::World::Observers& obs = world.GetObservers();
    previous_ = obs;
    obs.created = [this, prev = previous_.created](eng::SceneObject& o) {
        Write("create", Json{{"object", o.Path()}});
        if (prev) prev(o);
    };
    obs.destroyed = [this, prev = previous_.destroyed](eng::SceneObject& o) {
        Write("destroy", Json{{"object", o.Path()}});
        if (prev) prev(o);
    };
    obs.activeChanged = [this, prev = previous_.activeChanged](eng::SceneObject& o, bool active) {
        Write("active", Json{{"object", o.Path()}, {"active", active}});
        if (prev) prev(o, active);
    };
    world.SetTimeScaleListener([this](float scale) { Write("timescale", Json{{"value", scale}}); });
}

void TraceWriter::Attach(eng::SceneManager& scenes) {
    if (scenes_) return;
    scenes_ = &scenes;
    loadedId_ = scenes.sceneLoaded.Add([this](eng::Scene& s, eng::LoadSceneMode mode) {
        Write("scene", Json{{"op", "load"}, {"name", s.Name()}, {"mode", eng::LoadSceneModeName(mode)}});
    });
    unloadedId_ = scenes.sceneUnloaded.Add([this](eng::Scene& s) {
        Write("scene", Json{{"op", "unload"}, {"name", s.Name()}});
    });
}

void TraceWriter::Attach(eng::PreferenceStore& prefs) {
    if (prefs_) return;
    prefs_ = &prefs;
    prefs.SetWriteListener([this](std::string_view key, std::string_view value) {
        Write("pref", Json{{"key", key}, {"value", value}});
    });
}

void TraceWriter::Attach(eng::CameraRegistry& cameras) {
    if (cameras_) return;
    cameras_ = &cameras;
    cameras.SetViewListener([this](eng::SceneObject* view) {
        Write("camera", Json{{"object", view ? Json(view->Path()) : Json(nullptr)}});
    });
}

void TraceWriter::Detach() {
    if (prefs_) prefs_->SetWriteListener({});
    prefs_ = nullptr;
    if (cameras_) cameras_->SetViewListener({});
    cameras_ = nullptr;
    if (scenes_) {
        scenes_->sceneLoaded.Remove(loadedId_);
        scenes_->sceneUnloaded.Remove(unloadedId_);
    }
    scenes_ = nullptr;
    if (world_) {
        world_->GetLog().RemoveSink(logSink_);
        world_->GetObservers() = previous_;
        world_->SetTimeScaleListener({});
    }
    previous_ = {};
    world_ = nullptr;
}

} // namespace app
