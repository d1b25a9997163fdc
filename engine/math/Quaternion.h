#pragma once

#include "engine/math/Vector3.h"

namespace eng {

/// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Positive angles turn clockwise when
/// looking along the axis (left-hand rule): AngleAxis(90, up) * forward == right.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    /// Components in x, y, z, w order (w last).
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity; ///< (0, 0, 0, 1)

    /// Rotation by Euler angles in degrees: roll z first, then pitch x, then yaw y, all about the fixed
    /// parent axes, i.e. Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float x, float y, float z);
    /// Euler(e.x, e.y, e.z).
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Euler angles in degrees, each in [0, 360), with Euler(q.EulerAngles()) the same rotation as q. At
    /// pitch ±90 (gimbal lock) roll is reported as 0 and the whole turn goes into yaw.
    Vector3 EulerAngles() const;

    /// Rotation of `degrees` about axis (normalised here); a (nearly) zero axis gives identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The angle in degrees, in [0, 360], and unit axis of this rotation; (1, 0, 0) when the angle is 0.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    /// Rotation whose forward (+z) points along forward and whose up lies in the plane of forward and up.
    /// A zero forward gives identity. When up is zero or parallel to forward, the result is the smallest turn
    /// from +z to forward (looking straight up with yaw 0 has up == back).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    /// The smallest rotation turning the direction from into to; identity when either is (nearly) zero.
    /// Opposite directions turn 180 degrees about the axis perpendicular to from that is nearest to up (nearest
    /// to right when from is vertical).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// The opposite rotation (the conjugate, for a unit quaternion).
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    /// Four-component dot product.
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees, in [0, 180], of the rotation between a and b; 0 when Dot(a, b) > 1 - 1e-6.
    static float Angle(Quaternion a, Quaternion b);
    /// from turned towards to by at most maxDegreesDelta; to itself once it is within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    /// Normalised linear blend the short way round, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear blend the short way round for any t (extrapolates the straight line, then normalises).
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Constant-speed interpolation the short way round, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Constant-speed interpolation the short way round for any t.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// q scaled to length 1; a zero (or non-finite length) quaternion gives identity, never NaN.
    static Quaternion Normalize(Quaternion q);
    /// Normalize(*this).
    Quaternion Normalized() const { return Normalize(*this); }

    /// True when the components are equal values.
    static constexpr bool ExactlyEqual(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

/// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) {
    return a = a * b;
}

/// v rotated by q (q assumed unit).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

/// Approximate equality: Dot(a, b) > 1 - 1e-6, i.e. the same rotation within about 0.16 degrees with the
/// same sign; q and -q (the same rotation) compare unequal. Use Quaternion::Angle to compare rotations.
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
/// Negation of the approximate operator==.
constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

} // namespace eng
