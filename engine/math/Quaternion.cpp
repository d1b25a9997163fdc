#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace eng {

namespace {

constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG_TO_RAD_D = PI_D / 180.0;
constexpr double RAD_TO_DEG_D = 180.0 / PI_D;

// Intermediate results are kept in double: it costs little here and keeps the round trips through Euler
// angles, matrices and axes accurate to the float result.
struct D3 {
    double x, y, z;
};

D3 CrossD(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotD(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(D3 a) {
    return std::sqrt(DotD(a, a));
}
D3 Scaled(D3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
D3 Minus(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Unit direction of v, or false when its length is <= 1e-5 (the engine's rule for normalising vectors).
bool Direction(Vector3 v, D3& out) {
    const D3 d{v.x, v.y, v.z};
    const double length = Length(d);
    if (!(length > 1e-5)) return false;
    out = Scaled(d, 1.0 / length);
    return true;
}

Quaternion FromDoubles(double x, double y, double z, double w) {
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(length > 0.0) || !std::isfinite(length)) return Quaternion::identity;
    return {float(x / length), float(y / length), float(z / length), float(w / length)};
}

// Rotation whose matrix has the orthonormal columns r, u, f (images of right, up, forward).
Quaternion FromBasis(D3 r, D3 u, D3 f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (m21 - m12) * s;
        y = (m02 - m20) * s;
        z = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    if (w < 0.0) return FromDoubles(-x, -y, -z, -w);
    return FromDoubles(x, y, z, w);
}

// Degrees wrapped into [0, 360) as a float; a value that rounds to 360 becomes 0, and -0 becomes 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = float(wrapped);
    if (result >= 360.0f || result == 0.0f) return 0.0f;
    return result;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * DEG_TO_RAD_D * 0.5, hy = y * DEG_TO_RAD_D * 0.5, hz = z * DEG_TO_RAD_D * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product qy * qx * qz.
    return FromDoubles(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                       cy * cx * cz + sy * sx * sz);
}

Vector3 Quaternion::EulerAngles() const {
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(len > 0.0) || !std::isfinite(len)) return Vector3::zero;
    const double qx = x / len, qy = y / len, qz = z / len, qw = w / len;
    // Rotation matrix entries m<row><column> that the decomposition needs. For R = Ry(yaw) Rx(pitch) Rz(roll):
    // row 1 is (cos p sin r, cos p cos r, -sin p) and column 0 of R Rz(-roll) is (cos yaw, 0, -sin yaw).
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m21 = 2.0 * (qy * qz + qw * qx);

    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosPitch);
    // At gimbal lock roll and yaw turn about the same axis; roll is then 0 by choice. Yaw is always taken from
    // what is left once roll is undone, so the three angles rebuild the rotation even where roll is noisy.
    const double roll = cosPitch < 1e-6 ? 0.0 : std::atan2(m10, m11);
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double yaw = std::atan2(-(cr * m20 - sr * m21), cr * m00 - sr * m01);
    return {WrapDegrees(pitch * RAD_TO_DEG_D), WrapDegrees(yaw * RAD_TO_DEG_D), WrapDegrees(roll * RAD_TO_DEG_D)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    D3 a;
    if (!Direction(axis, a)) return identity;
    const double half = degrees * DEG_TO_RAD_D * 0.5;
    const double s = std::sin(half);
    return FromDoubles(a.x * s, a.y * s, a.z * s, std::cos(half));
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const D3 v{q.x, q.y, q.z};
    const double sinHalf = Length(v);
    if (sinHalf < 1e-12) {
        degrees = 0.0f;
        axis = Vector3::right;
        return;
    }
    degrees = float(2.0 * std::atan2(sinHalf, double(q.w)) * RAD_TO_DEG_D);
    axis = {float(v.x / sinHalf), float(v.y / sinHalf), float(v.z / sinHalf)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    D3 f;
    if (!Direction(forward, f)) return identity;
    D3 u;
    if (!Direction(up, u)) return FromToRotation(Vector3::forward, forward);
    D3 r = CrossD(u, f);
    const double rLength = Length(r);
    if (rLength < 1e-6) return FromToRotation(Vector3::forward, forward);
    r = Scaled(r, 1.0 / rLength);
    return FromBasis(r, CrossD(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    D3 a, b;
    if (!Direction(from, a) || !Direction(to, b)) return identity;
    const D3 axis = CrossD(a, b);
    const double cosine = DotD(a, b);
    if (Length(axis) < 1e-7) {
        if (cosine > 0.0) return identity;
        D3 turn = Minus({0.0, 1.0, 0.0}, Scaled(a, a.y));
        if (Length(turn) < 1e-4) turn = Minus({1.0, 0.0, 0.0}, Scaled(a, a.x));
        return FromDoubles(turn.x, turn.y, turn.z, 0.0);
    }
    // The half-way quaternion: (a × b, 1 + a · b) normalised turns a onto b by the angle between them.
    return FromDoubles(axis.x, axis.y, axis.z, 1.0 + cosine);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = math::Min(math::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * math::RAD2DEG;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, math::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const double sb = Dot(a, b) < 0.0f ? -double(t) : double(t);
    const double sa = 1.0 - double(t);
    return FromDoubles(a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    double sign = 1.0;
    if (dot < 0.0) {
        dot = -dot;
        sign = -1.0;
    }
    double wa, wb;
    if (dot > 0.9999995) {
        // Nearly the same rotation: sin(theta) is too small to divide by, and the straight line is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(dot > 1.0 ? 1.0 : dot);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return FromDoubles(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
}

Quaternion Quaternion::Normalize(Quaternion q) {
    return FromDoubles(q.x, q.y, q.z, q.w);
}

} // namespace eng
