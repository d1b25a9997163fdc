/*
 * Computes lengths, projections, angles and interpolations of 3D vectors. Simple operations stay
 * in float, while turning works in double: a vector is split into a length and a unit direction,
 * the direction is rotated in the plane of the two inputs, and the parts are joined and narrowed
 * to float at the end. RotateTowards and SlerpUnclamped share that path and fall back to
 * straight-line movement when an input is too short to have a usable direction.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr double RAD_TO_DEG = 180.0 / 3.14159265358979323846;

// Double-precision triple for intermediate results. It is not necessarily unit length: Angle fills
// it with raw components.
struct Dir {
    double x, y, z;
};

// The caller must have ruled out a zero length first.
Dir ToDir(Vector3 v, double length) {
    return {v.x / length, v.y / length, v.z / length};
}

// Widening one factor makes each product a double, so a component of 1e30 squares to 1e60 instead
// of overflowing float.
double Length(Vector3 v) {
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

Dir CrossD(Dir a, Dir b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double DotD(Dir a, Dir b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(Dir a) {
    return std::sqrt(DotD(a, a));
}

// A unit vector perpendicular to the unit vector a, chosen the same way every time: CrossD(a, up), or
// CrossD(a, right) when a is (nearly) vertical.
Dir FixedPerpendicular(Dir a) {
    Dir p = CrossD(a, {0.0, 1.0, 0.0});
    double length = Length(p);
    // For a unit a, this length is the sine of its angle to the vertical. Near 0 the division
    // would magnify rounding noise, whereas the cross product with right then has a length close
    // to 1.
    if (length < 1e-4) {
        p = CrossD(a, {1.0, 0.0, 0.0});
        length = Length(p);
    }
    return {p.x / length, p.y / length, p.z / length};
}

// The unit vector a turned by `radians` towards the unit vector b, in the plane the two span.
Dir TurnTowards(Dir a, Dir b, double radians) {
    const Dir axis = CrossD(a, b);
    const double sine = Length(axis);
    const double cosine = DotD(a, b);
    Dir perpendicular;
    // The sine vanishes for both parallel and opposite vectors; the sign of the cosine tells them
    // apart. Opposite vectors span no single plane, so a fixed one is chosen.
    if (sine < 1e-7) {
        if (cosine > 0.0) return a; // parallel: nothing to turn
        perpendicular = FixedPerpendicular(a);
    } else {
        // Removes from b its part along a, which leaves a vector of length sine. For a = (1, 0, 0)
        // and b = (0.6, 0.8, 0) this gives (0, 1, 0).
        perpendicular = {(b.x - a.x * cosine) / sine, (b.y - a.y * cosine) / sine, (b.z - a.z * cosine) / sine};
    }
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Both axes are unit length and at right angles, so the result stays unit length for any
    // angle, including negative ones and ones beyond b.
    return {a.x * c + perpendicular.x * s, a.y * c + perpendicular.y * s, a.z * c + perpendicular.z * s};
}

// Result in radians, in [0, pi]. Inputs need not be unit length, since their lengths scale both
// atan2 arguments alike.
double AngleBetween(Dir a, Dir b) {
    return std::atan2(Length(CrossD(a, b)), DotD(a, b));
}

Vector3 ToVector(Dir d, double length) {
    return {float(d.x * length), float(d.y * length), float(d.z * length)};
}

} // namespace

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
    // Length in double so that huge components do not overflow to infinity and tiny ones do not underflow.
    const double length = Length(*this);
    // Written as a negated test so that a NaN length also returns zero.
    if (!(length > 1e-5)) return zero;
    return {float(x / length), float(y / length), float(z / length)};
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sqrDistance = to.SqrMagnitude();
    // The zero test prevents a division by 0 below. The sign test is needed because squaring would
    // hide a negative step, which moves away from target instead.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < std::numeric_limits<float>::min()) return zero;
    // Dividing by the squared length makes the length of onNormal cancel out: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // atan2 of (|cross|, dot) keeps full precision for nearly parallel vectors, where acos does not.
    const Dir a{from.x, from.y, from.z};
    const Dir b{to.x, to.y, to.z};
    return float(AngleBetween(a, b) * RAD_TO_DEG);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the side axis points to matters, not its length.
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const double currentLength = Length(current);
    const double targetLength = Length(target);
    if (!(currentLength > 1e-5) || !(targetLength > 1e-5)) return MoveTowards(current, target, maxMagnitudeDelta);
    const Dir a = ToDir(current, currentLength);
    const Dir b = ToDir(target, targetLength);
    // Directions within about 0.08 degrees count as aligned, so only maxMagnitudeDelta limits the
    // step here.
    if (DotD(a, b) > 1.0 - 1e-6) return MoveTowards(current, target, maxMagnitudeDelta);
    const double angle = AngleBetween(a, b);
    // Capped at the full angle so the turn stops at target. A negative maxRadiansDelta passes
    // through and turns away from it.
    const double turn = maxRadiansDelta < angle ? double(maxRadiansDelta) : angle;
    const double length = double(math::MoveTowards(float(currentLength), float(targetLength), maxMagnitudeDelta));
    return ToVector(TurnTowards(a, b, turn), length);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const double lengthA = Length(a);
    const double lengthB = Length(b);
    if (!(lengthA > 1e-5) || !(lengthB > 1e-5)) return LerpUnclamped(a, b, t);
    const Dir da = ToDir(a, lengthA);
    const Dir db = ToDir(b, lengthB);
    const double length = lengthA + (lengthB - lengthA) * t;
    // Length and direction are interpolated separately: (2, 0, 0) to (0, 4, 0) at t = 0.5 gives
    // length 3 at 45 degrees, about (2.12, 2.12, 0).
    return ToVector(TurnTowards(da, db, AngleBetween(da, db) * t), length);
}

} // namespace eng
