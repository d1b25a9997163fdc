/*
 * Builds animation clips from JSON and samples them into poses. Load reads the file and passes it
 * to FromJson, which fills a ClipRecord, and FromRecord checks that record and converts it to
 * tracks, curves and events. Sampling relies on what those checks guarantee: a length above 0, and
 * in each track at least one key, one value per time and strictly ascending times. LocalTime maps
 * playback time into the clip, and Sample expects a time mapped that way.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimFiles.h"
#include "engine/anim/AnimHash.h"
#include "engine/anim/FastRotation.h"
#include "engine/anim/Pose.h"
#include "engine/scene/RecordFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

/// Checks one keyed track: at least one key, as many values as times, times finite, ascending, within the clip.
bool CheckKeys(const std::vector<float>& times, std::size_t values, float length, const std::string& file,
               const std::string& pointer, std::string_view valuesName, std::vector<std::string>& errors) {
    // Checking goes on after a fault so that every bad key is listed. With a length of 2, times 0,
    // 5, 1 give two errors: 5 lies outside the clip, and 1 does not come after 5.
    bool ok = true;
    if (times.empty()) {
        errors.push_back(AnimFileError(file, pointer + "/times", "needs at least one key"));
        ok = false;
    }
    if (values != times.size()) {
        errors.push_back(AnimFileError(file, pointer + "/" + std::string(valuesName),
                                       fmt::format("has {} values for {} times", values, times.size())));
        ok = false;
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float t = times[i];
        const std::string where = fmt::format("{}/times/{}", pointer, i);
        // Written as a negated range so that NaN is refused as well.
        if (!(t >= 0.0f && t <= length)) {
            errors.push_back(AnimFileError(file, where, fmt::format("must lie within the clip, 0 to {}", length)));
            ok = false;
        } else if (i > 0 && !(t > times[i - 1])) {
            errors.push_back(AnimFileError(file, where, "keys must go in ascending time"));
            ok = false;
        }
    }
    return ok;
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromRecord(std::string name, const ClipRecord& record,
                                                         const std::string& file, std::vector<std::string>& errors,
                                                         const nlohmann::ordered_json* json) {
    // The caller's list may already hold errors from elsewhere; only growth beyond this count
    // rejects the clip.
    const std::size_t before = errors.size();
    // A record cannot show whether a member was absent or merely left at its default, so the JSON
    // is consulted when there is one. It must be the JSON the record was read from, because tracks
    // are matched by index below.
    if (json) RequireMember(*json, "length", file, "", errors);
    if (!(std::isfinite(record.length) && record.length > 0.0f)) {
        errors.push_back(AnimFileError(file, "/length", "must be a finite number of seconds above 0"));
        // Returns at once because every later check measures times against the length.
        return nullptr;
    }
    const float length = record.length;
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    clip->name_ = std::move(name);
    clip->length_ = length;
    clip->loop_ = record.loop;

    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < record.tracks.size(); ++i) {
        const ClipRecord::Track& t = record.tracks[i];
        const std::string pointer = fmt::format("/tracks/{}", i);
        if (json) {
            const auto& j = (*json)["tracks"][i];
            if (!RequireMember(j, "bone", file, pointer, errors) || !RequireMember(j, "times", file, pointer, errors) ||
                !RequireMember(j, "rotations", file, pointer, errors))
                continue;
        }
        if (t.bone == HumanBone::Count) {
            errors.push_back(AnimFileError(file, pointer + "/bone", "names no bone"));
            continue;
        }
        // One bit per bone marks those already tracked. It is set before the keys are checked, so
        // a second track of a bone is reported even when the first one turns out faulty.
        const std::uint32_t bit = 1u << static_cast<std::uint32_t>(t.bone);
        if (seen & bit) {
            errors.push_back(
                AnimFileError(file, pointer + "/bone", fmt::format("a second track of {}", HumanBoneName(t.bone))));
            continue;
        }
        seen |= bit;
        if (!CheckKeys(t.times, t.rotations.size(), length, file, pointer, "rotations", errors)) continue;
        BoneTrack track{t.bone, t.times, {}};
        track.rotations.reserve(t.rotations.size());
        for (std::size_t k = 0; k < t.rotations.size(); ++k) {
            Quaternion q = Quaternion::Euler(t.rotations[k]);
            // Neighbouring keys on one hemisphere, so each blend between them takes the shorter arc.
            if (k > 0 && Quaternion::Dot(track.rotations.back(), q) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
            track.rotations.push_back(q);
        }
        clip->tracks_.push_back(std::move(track));
    }

    // Root height is optional: with both lists empty it is left out, but either one alone is
    // checked and fails.
    if (!record.rootHeight.times.empty() || !record.rootHeight.values.empty()) {
        if (CheckKeys(record.rootHeight.times, record.rootHeight.values.size(), length, file, "/rootHeight", "values",
                      errors)) {
            clip->rootHeight_.times = record.rootHeight.times;
            clip->rootHeight_.values = record.rootHeight.values;
        }
    }

    if (record.curves.size() > MAX_POSE_CURVES)
        errors.push_back(AnimFileError(file, "/curves", fmt::format("more than {} curves", MAX_POSE_CURVES)));
    // Curves past the limit are not examined; the error above already rejects the clip.
    for (std::size_t i = 0; i < record.curves.size() && i < MAX_POSE_CURVES; ++i) {
        const ClipRecord::Curve& c = record.curves[i];
        const std::string pointer = fmt::format("/curves/{}", i);
        if (c.name.empty()) {
            errors.push_back(AnimFileError(file, pointer + "/name", "needs a name"));
            continue;
        }
        // Compared by name, not by hash, so two different names that share a hash are both
        // accepted.
        const bool twice = std::any_of(clip->curves_.begin(), clip->curves_.end(),
                                       [&c](const FloatTrack& other) { return other.name == c.name; });
        if (twice) {
            errors.push_back(AnimFileError(file, pointer + "/name", fmt::format("a second curve '{}'", c.name)));
            continue;
        }
        if (!CheckKeys(c.times, c.values.size(), length, file, pointer, "values", errors)) continue;
        clip->curves_.push_back({c.name, StringToHash(c.name), c.times, c.values});
    }

    for (std::size_t i = 0; i < record.events.size(); ++i) {
        const ClipRecord::Event& e = record.events[i];
        const std::string pointer = fmt::format("/events/{}", i);
        if (e.function.empty()) {
            errors.push_back(AnimFileError(file, pointer + "/function", "needs the name of its receiver"));
            continue;
        }
        if (!(e.time >= 0.0f && e.time <= length)) {
            errors.push_back(
                AnimFileError(file, pointer + "/time", fmt::format("must lie within the clip, 0 to {}", length)));
            continue;
        }
        clip->events_.push_back(
            {e.time, e.function, StringToHash(e.function), e.floatParameter, e.intParameter, e.stringParameter});
    }
    // Stable, so events at the same time keep the order they have in the file.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    // Faulty tracks, curves and events were skipped above only to find further errors; a clip
    // lacking them is not handed out.
    if (errors.size() != before) return nullptr;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string name, const nlohmann::ordered_json& json,
                                                       const std::string& file, std::vector<std::string>& errors) {
    if (!json.is_object()) {
        errors.push_back(AnimFileError(file, "", "expected an object with the clip's members"));
        return nullptr;
    }
    ClipRecord record;
    std::vector<std::string> found =
        ReadRecordFields(json, file, "a clip", [&record](FieldVisitor& v) { record.Fields(v); });
    if (!found.empty()) {
        errors.insert(errors.end(), found.begin(), found.end());
        return nullptr;
    }
    return FromRecord(std::move(name), record, file, errors, &json);
}

std::shared_ptr<AnimationClip> AnimationClip::Load(ResourceLoader& resources, std::string_view path,
                                                   std::vector<std::string>& errors) {
    std::string file;
    const std::optional<nlohmann::ordered_json> json = ReadAnimFile(resources, path, file, errors);
    if (!json) return nullptr;
    // The clip is named after the last part of its path: "Hero/Run" gives "Run", and a path
    // without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    std::shared_ptr<AnimationClip> clip =
        FromJson(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), *json, file, errors);
    if (clip) clip->path = std::string(path);
    return clip;
}

bool AnimationClip::HasTrack(HumanBone bone) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [bone](const BoneTrack& t) { return t.bone == bone; });
}

double AnimationClip::LocalTime(double time) const {
    const double len = length_;
    if (loop_) {
        // fmod keeps the sign of the time, so negative times are shifted up by one cycle: with
        // length 2, -0.5 becomes 1.5 and 5 becomes 1.
        double t = std::fmod(time, len);
        if (t < 0.0) t += len;
        // Adding the length to a tiny negative remainder can round to the length itself, which is
        // the start of the next cycle.
        return t < len ? t : 0.0;
    }
    return time < 0.0 ? 0.0 : (time > len ? len : time);
}

// Finds the two keys around t and how far t lies between them, from 0 to 1. Times must not be
// empty. A clip that does not loop holds its first key before that key's time and its last key
// after it.
AnimationClip::Segment AnimationClip::Locate(const std::vector<float>& times, float t) const {
    const std::size_t n = times.size();
    if (n == 1) return {0, 0, 0.0f};
    const float first = times.front(), last = times.back();
    if (t >= last) {
        // A looping clip runs on from its last key to the first one, a cycle later.
        if (loop_ && last < length_) return {n - 1, 0, (t - last) / (first + length_ - last)};
        return {n - 1, n - 1, 0.0f};
    }
    if (t < first) {
        // The other side of the same gap, with the last key moved back one cycle: in that example
        // it sits at -0.5, so at 0.25 the blend is 0.75, carrying on from the end of the clip.
        if (loop_ && first > 0.0f) return {n - 1, 0, (t - (last - length_)) / (first - (last - length_))};
        return {0, 0, 0.0f};
    }
    // upper_bound gives the first key later than t. Both ends were handled above, so b is at least
    // 1 and within the list, and ascending times keep the divisor above 0.
    const std::size_t b = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const std::size_t a = b - 1;
    return {a, b, (t - times[a]) / (times[b] - times[a])};
}

float AnimationClip::SampleFloats(const FloatTrack& track, float t) const {
    const Segment s = Locate(track.times, t);
    const float a = track.values[s.a], b = track.values[s.b];
    return a + (b - a) * s.f;
}

void AnimationClip::Sample(double localTime, Pose& out) const {
    const float t = static_cast<float>(localTime);
    // The pose is reset first, so bones without a track take their rest rotation instead of
    // keeping what an earlier sample left.
    out.SetRest();
    for (const BoneTrack& track : tracks_) {
        const Segment s = Locate(track.times, t);
        Quaternion& q = out.rotations[static_cast<std::size_t>(track.bone)];
        // At a blend of 0 the key's rotation is copied exactly and no blend is computed.
        q = s.f > 0.0f ? anim_detail::NlerpFast(track.rotations[s.a], track.rotations[s.b], s.f) : track.rotations[s.a];
    }
    if (!rootHeight_.times.empty()) out.rootHeight = SampleFloats(rootHeight_, t);
    for (const FloatTrack& curve : curves_)
        out.SetCurve(curve.hash, SampleFloats(curve, t), &curve.name);
}

} // namespace eng
