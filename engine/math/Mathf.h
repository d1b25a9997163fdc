#pragma once

#include <limits>

/// Scalar helpers shared by the whole engine. Angles are in degrees unless a name says radians.
namespace eng::math {

/// Smallest positive (denormal) float, 1.401298e-45.
inline constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
/// Positive infinity, e.g. for "no speed limit" arguments.
inline constexpr float INFINITY_F = std::numeric_limits<float>::infinity();
/// Pi as the nearest float.
inline constexpr float PI = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float DEG2RAD = PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float RAD2DEG = 180.0f / PI;

/// Degrees to radians.
constexpr float Deg2Rad(float degrees) {
    return degrees * DEG2RAD;
}
/// Radians to degrees.
constexpr float Rad2Deg(float radians) {
    return radians * RAD2DEG;
}

// Written out rather than std::min/std::max so the NaN result is fixed and documented: the comparison
// with a NaN is false, so the second operand is returned.

/// Smaller of a and b; returns b when either is NaN.
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
/// Larger of a and b; returns b when either is NaN.
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
/// Smaller of a and b.
constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
/// Larger of a and b.
constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
/// value limited to [lo, hi]. A NaN value stays NaN; when lo > hi, values below lo give lo, others hi.
constexpr float Clamp(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
/// value limited to [lo, hi]; when lo > hi, values below lo give lo, others hi.
constexpr int Clamp(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
/// value limited to [0, 1]; NaN stays NaN.
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// |value|, written out so it stays constexpr.
constexpr float Abs(float value) {
    return value < 0.0f ? -value : (value == 0.0f ? 0.0f : value);
}
/// 1 for value >= 0 (including 0 and -0), otherwise -1; NaN gives -1.
constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// True when a and b differ by less than max(1e-6 * max(|a|, |b|), 8 * EPSILON).
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), EPSILON * 8.0f);
}

/// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// a + (b - a) * t for any t.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
/// Hermite ease between from and to, t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
/// current moved towards target by at most maxDelta, never past it. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);

/// Largest integral value not above value.
float Floor(float value);
/// Smallest integral value not below value.
float Ceil(float value);
/// Nearest integral value; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float Round(float value);
/// Floor(value) as int, saturated to the int range; NaN gives 0.
int FloorToInt(float value);
/// Ceil(value) as int, saturated to the int range; NaN gives 0.
int CeilToInt(float value);
/// Round(value) as int (half to even), saturated to the int range; NaN gives 0.
int RoundToInt(float value);

/// t wrapped into [0, length], e.g. Repeat(-1, 360) == 359.
float Repeat(float t, float length);
/// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
/// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Interpolates degrees from a to b the shortest way round; t clamped to [0, 1]. The result is not wrapped.
float LerpAngle(float a, float b, float t);
/// MoveTowards for degrees, going the shortest way round; reaches target exactly (not a wrapped copy).
float MoveTowardsAngle(float current, float target, float maxDelta);

} // namespace eng::math
