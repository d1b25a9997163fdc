/*
 * Builds keyframed curves and samples them. The constructor sorts the keys and AddKey inserts at
 * the sorted position, so keys_ stays ordered by time, which the binary searches in Evaluate and
 * AddKey rely on.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

// Key times must not be NaN: sorting and searching need a consistent order, and a NaN compares
// false with everything.
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Together with the next test this leaves only times strictly inside the curve, so the search
    // below finds neither the first key nor the end, and both neighbours exist.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time: the segment before it has t0 <= time < t1, so t1 - t0 > 0 even when
    // several keys share a time.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // Tested before the sum below, where an infinite tangent times a zero weight would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    // Tangents are per second but s is a fraction of the segment, hence the factor dt below. For
    // values 0 and 4, both slopes 2 and dt = 2, s = 0.5 gives 0 + 0.5 + 2 - 0.5 = 2.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    // Adding a key at time 1 to keys at 0, 1, 1, 2 gives index 3.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    const auto index = at - keys_.begin(); // taken before insert, which may reallocate
    keys_.insert(at, key);
    return std::size_t(index);
}

} // namespace eng
