#pragma once

#include "engine/anim/HumanoidBones.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourceLoader;
struct Pose;

/// A clip file as written: `content/res/<path>.json`. Times are seconds from the start of the clip; keys go in
/// ascending time within [0, length]. Rotations are Euler degrees (x, y, z) of a bone's local rotation relative to
/// its rest rotation. Rest rotations are the model's, so for the built humanoid negative x swings a hanging limb
/// forward, positive x bends a knee, positive y turns right, and negative z (left side) or positive z (right side)
/// raises an arm sideways.
struct ClipRecord {
    /// Keys of one bone; required members: bone, times, rotations (one per time).
    struct Track {
        HumanBone bone = HumanBone::Count;
        std::vector<float> times;
        std::vector<Vector3> rotations;
        template <class V> void Fields(V& v) {
            v("bone", bone);
            v("times", times);
            v("rotations", rotations);
        }
    };
    /// A float over time, linear between keys.
    struct Floats {
        std::vector<float> times;
        std::vector<float> values;
        template <class V> void Fields(V& v) {
            v("times", times);
            v("values", values);
        }
    };
    /// A named curve; it drives the animator's float parameter of the same name.
    struct Curve {
        std::string name;
        std::vector<float> times;
        std::vector<float> values;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("times", times);
            v("values", values);
        }
    };
    /// A call to the receiver named `function`, made when playback passes `time`.
    struct Event {
        float time = 0.0f;
        std::string function;
        float floatParameter = 0.0f;
        std::int32_t intParameter = 0;
        std::string stringParameter;
        template <class V> void Fields(V& v) {
            v("time", time);
            v("function", function);
            v("floatParameter", floatParameter);
            v("intParameter", intParameter);
            v("stringParameter", stringParameter);
        }
    };

    float length = 0.0f;
    bool loop = false;
    std::vector<Track> tracks;
    /// How far the hips rise above their rest height, as a fraction of the avatar's height (negative: lower), so
    /// one clip fits humanoids of any height.
    Floats rootHeight;
    std::vector<Curve> curves;
    std::vector<Event> events;

    template <class V> void Fields(V& v) {
        v("length", length);
        v("loop", loop);
        v("tracks", tracks);
        v("rootHeight", rootHeight);
        v("curves", curves);
        v("events", events);
    }
};

/// Keyframed animation of a humanoid: bone rotation tracks, the hips height, named curves and events. Immutable
/// once made, shared by every node that plays it. Rotations are blended linearly on the shorter arc between keys;
/// a looping clip blends from its last key round to its first.
class AnimationClip final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "AnimationClip";

    struct Event {
        float time = 0.0f;
        std::string function;
        std::int32_t functionHash = 0;
        float floatParameter = 0.0f;
        std::int32_t intParameter = 0;
        std::string stringParameter;
    };

    /// A clip from its record; on a fault returns null and appends "FILE: /pointer: message" lines (`file` names
    /// it) to `errors`. `json` is the file's text when it came from one, to tell a missing member from a default.
    [[nodiscard]] static std::shared_ptr<AnimationClip> FromRecord(std::string name, const ClipRecord& record,
                                                                   const std::string& file,
                                                                   std::vector<std::string>& errors,
                                                                   const nlohmann::ordered_json* json = nullptr);
    /// Reads a clip file's JSON (unknown members and wrong kinds are errors, as in scene files).
    [[nodiscard]] static std::shared_ptr<AnimationClip> FromJson(std::string name, const nlohmann::ordered_json& json,
                                                                 const std::string& file,
                                                                 std::vector<std::string>& errors);
    /// Reads `<content>/res/<path>.json`; the clip is named after the file.
    [[nodiscard]] static std::shared_ptr<AnimationClip> Load(ResourceLoader& resources, std::string_view path,
                                                             std::vector<std::string>& errors);

    /// The file's name without folder and extension ("Walk").
    const std::string& Name() const { return name_; }
    /// Seconds; always positive.
    float Length() const { return length_; }
    bool IsLooping() const { return loop_; }
    /// Whether the clip has keys for the bone.
    bool HasTrack(HumanBone bone) const;
    const std::vector<Event>& Events() const { return events_; }

    /// A playback time turned into the clip's own: wrapped into [0, length) when looping, else clamped to
    /// [0, length].
    double LocalTime(double time) const;
    /// The pose at a local time: bones without a track at rest, the hips height, every curve.
    void Sample(double localTime, Pose& out) const;
    /// Calls `fn(event)` for every event that playback from `from` to `to` (seconds of playback, not wrapped;
    /// from < to) passes: times in (from, to], and `from` itself when `includeFrom`. A looping clip repeats its
    /// events each cycle, at most once per event in one call.
    template <class Fn> void ForEachEventBetween(double from, double to, bool includeFrom, Fn&& fn) const;

private:
    struct BoneTrack {
        HumanBone bone;
        std::vector<float> times;
        std::vector<Quaternion> rotations;
    };
    struct FloatTrack {
        std::string name;
        std::int32_t hash = 0;
        std::vector<float> times;
        std::vector<float> values;
    };
    struct Segment {
        std::size_t a = 0, b = 0;
        float f = 0.0f;
    };

    AnimationClip() = default;
    Segment Locate(const std::vector<float>& times, float t) const;
    float SampleFloats(const FloatTrack& track, float t) const;

    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<BoneTrack> tracks_;
    FloatTrack rootHeight_;
    std::vector<FloatTrack> curves_;
    std::vector<Event> events_;
};

template <class Fn> void AnimationClip::ForEachEventBetween(double from, double to, bool includeFrom, Fn&& fn) const {
    if (events_.empty() || !(to >= from)) return;
    const double len = length_;
    if (!loop_) {
        const double f = from < 0.0 ? 0.0 : (from > len ? len : from);
        const double t = to < 0.0 ? 0.0 : (to > len ? len : to);
        if (!(t > f) && !includeFrom) return;
        for (const Event& e : events_)
            if ((e.time > f || (includeFrom && e.time == f)) && e.time <= t) fn(e);
        return;
    }
    if (to - from > len) {
        from = to - len;
        includeFrom = false;
    }
    const double k0 = std::floor(from / len);
    const double k1 = std::floor(to / len);
    for (double k = k0; k <= k1; k += 1.0) {
        const double base = k * len;
        for (const Event& e : events_) {
            const double t = base + e.time;
            if ((t > from || (includeFrom && t == from)) && t <= to) fn(e);
        }
    }
}

} // namespace eng
