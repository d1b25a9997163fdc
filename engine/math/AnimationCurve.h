#pragma once

#include <cstddef>
#include <vector>

namespace eng {

/// One key of an AnimationCurve: the value at a time and the slopes (value per second) arriving and leaving.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  ///< Slope on the left of the key.
    float outTangent = 0.0f; ///< Slope on the right of the key.
};

/// A curve through keyframes sorted by time: cubic Hermite between neighbouring keys, constant outside the
/// first and last key. An infinite tangent on either side of a segment makes it a step holding the left
/// value. An empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// The keys, sorted here by time (keys with equal times keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// value from timeStart to timeEnd (and beyond, since the curve is clamped).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// The value at time; a NaN time evaluates as the first key.
    float Evaluate(float time) const;
    /// Inserts key in time order (after keys with the same time); returns its index.
    std::size_t AddKey(const Keyframe& key);
    /// The keys in time order.
    const std::vector<Keyframe>& Keys() const { return keys_; }
    /// Number of keys.
    std::size_t Length() const { return keys_.size(); }

private:
    std::vector<Keyframe> keys_;
};

} // namespace eng
