#pragma once

#include <cassert>

namespace eng {

/// A 2D vector of floats (x right, y up); also used for screen and UI positions.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 zero;  ///< (0, 0)
    static const Vector2 one;   ///< (1, 1)
    static const Vector2 up;    ///< (0, 1)
    static const Vector2 down;  ///< (0, -1)
    static const Vector2 left;  ///< (-1, 0)
    static const Vector2 right; ///< (1, 0)

    /// Component by index: 0 = x, 1 = y.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    /// Component by index: 0 = x, 1 = y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    /// x² + y².
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Euclidean length.
    float Magnitude() const;
    /// This vector scaled to length 1; zero when the length is <= 1e-5 (never NaN).
    Vector2 Normalized() const;
    /// Normalises in place, with the same rule as Normalized().
    void Normalize() { *this = Normalized(); }

    /// a · b.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum (NaN rule as math::Min).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    /// Component-wise maximum (NaN rule as math::Max).
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    /// The vector rotated 90 degrees counter-clockwise: (-y, x).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    /// |a - b|.
    static float Distance(Vector2 a, Vector2 b);
    /// a + (b - a) * t, t clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    /// a + (b - a) * t for any t.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// current moved towards target by at most maxDistanceDelta, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    /// v shortened to maxLength when longer.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// Reflection of inDirection off a surface with the unit normal inNormal.
    static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        const float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
    }
    /// Unsigned angle between the vectors in degrees, in [0, 180]; 0 when either is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    /// Angle from `from` to `to` in degrees, positive counter-clockwise, in [-180, 180].
    static float SignedAngle(Vector2 from, Vector2 to);

    /// True when the components are bit-for-bit equal values (0 == -0, NaN never equal).
    static constexpr bool ExactlyEqual(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}
constexpr Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& a, float s) {
    return a = a * s;
}
constexpr Vector2& operator/=(Vector2& a, float s) {
    return a = a / s;
}

/// Approximate equality: |a - b|² < 1e-10. Use Vector2::ExactlyEqual for an exact compare.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
/// Negation of the approximate operator==.
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

} // namespace eng
