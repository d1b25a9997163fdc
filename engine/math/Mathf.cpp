/*
 * Implements the rounding, wrapping and angle helpers that are not constexpr. The int versions
 * round as floats and then saturate, and the angle functions rest on DeltaAngle, which itself
 * wraps with Repeat.
 */
#include "engine/math/Mathf.h"

#include <cmath>

namespace eng::math {

namespace {

// Saturating float -> int so huge values and NaN are defined instead of undefined behaviour.
int ToIntSaturated(float integral) {
    if (std::isnan(integral)) return 0;
    // The largest int has no exact float, so the upper test uses 2^31 with >=. The lower limit
    // -2^31 is exact and fits an int, so that test is strict.
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (integral < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

} // namespace

float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Floor(float value) {
    return std::floor(value);
}
float Ceil(float value) {
    return std::ceil(value);
}

float Round(float value) {
    // Done by hand rather than through the current rounding mode, which a library could have changed.
    const float lower = std::floor(value);
    const float fraction = value - lower; // exact for every float
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // Exact halves end here: -2.5 has lower -3, which is odd, so the result is -2. NaN and
    // infinities also arrive here and come out unchanged.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int FloorToInt(float value) {
    return ToIntSaturated(Floor(value));
}
int CeilToInt(float value) {
    return ToIntSaturated(Ceil(value));
}
int RoundToInt(float value) {
    return ToIntSaturated(Round(value));
}

float Repeat(float t, float length) {
    // Floor makes negative t wrap upwards: -1 - (-1 * 360) = 359. The clamp catches rounding that
    // lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // With length 3, t = 4 stays 4 within the period of 6 and gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, so the short way is -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target itself, since current + delta may be a full turn away from it. From 350 to
    // 10, delta is 20: a maxDelta of 30 returns 10, while 5 returns 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

} // namespace eng::math
