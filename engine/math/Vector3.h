#pragma once

#include "engine/math/Vector2.h"

#include <cassert>

namespace eng {

/// A 3D vector of floats in the engine's left-handed frame: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// (v.x, v.y, z): a 2D point lifted into 3D.
    explicit constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static const Vector3 zero;    ///< (0, 0, 0)
    static const Vector3 one;     ///< (1, 1, 1)
    static const Vector3 up;      ///< (0, 1, 0)
    static const Vector3 down;    ///< (0, -1, 0)
    static const Vector3 left;    ///< (-1, 0, 0)
    static const Vector3 right;   ///< (1, 0, 0)
    static const Vector3 forward; ///< (0, 0, 1)
    static const Vector3 back;    ///< (0, 0, -1)

    /// Component by index: 0 = x, 1 = y, 2 = z.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    /// Component by index: 0 = x, 1 = y, 2 = z.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    /// (x, y), dropping z.
    constexpr Vector2 XY() const { return {x, y}; }

    /// x² + y² + z².
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Euclidean length.
    float Magnitude() const;
    /// This vector scaled to length 1; zero when the length is <= 1e-5 (never NaN).
    Vector3 Normalized() const;
    /// Normalises in place, with the same rule as Normalized().
    void Normalize() { *this = Normalized(); }

    /// a · b.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The standard cross product; in this left-handed frame Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Component-wise minimum (NaN rule as math::Min).
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    /// Component-wise maximum (NaN rule as math::Max).
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    /// |a - b|.
    static float Distance(Vector3 a, Vector3 b);
    /// a + (b - a) * t, t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    /// a + (b - a) * t for any t.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// current moved towards target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// v shortened to maxLength when longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// Reflection of inDirection off a surface with the unit normal inNormal.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        const float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y, f * inNormal.z + inDirection.z};
    }
    /// v projected onto the line along onNormal (any length); zero when onNormal is (nearly) zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// v with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// Unsigned angle between the vectors in degrees, in [0, 180]; 0 when sqrt(|from|²|to|²) < 1e-15.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle(from, to) signed by which way it turns about axis: positive is clockwise looking along axis
    /// (the left-hand rule, as for rotations), e.g. SignedAngle(forward, right, up) == 90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// Turns current towards target by at most maxRadiansDelta (radians, the one exception to degrees) and
    /// changes its length by at most maxMagnitudeDelta. Degenerate inputs fall back to MoveTowards.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    /// Spherical interpolation, t clamped to [0, 1]: the direction turns by t times the angle between a and b
    /// and the length goes linearly from |a| to |b|. Opposite vectors turn about a fixed perpendicular (see
    /// SlerpUnclamped); a (nearly) zero a or b interpolates linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    /// Slerp for any t. For opposite vectors the turn is about Cross(a, up), or Cross(a, right) when a is
    /// vertical.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);

    /// True when the components are equal values (0 == -0, NaN never equal).
    static constexpr bool ExactlyEqual(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator*(float s, Vector3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator/(Vector3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
constexpr Vector3& operator+=(Vector3& a, Vector3 b) {
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, Vector3 b) {
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& a, float s) {
    return a = a * s;
}
constexpr Vector3& operator/=(Vector3& a, float s) {
    return a = a / s;
}

/// Approximate equality: |a - b|² < 1e-10. Use Vector3::ExactlyEqual for an exact compare.
constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
/// Negation of the approximate operator==.
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

} // namespace eng
