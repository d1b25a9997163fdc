#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace eng::anim_detail {

// Single-precision forms of the rotation helpers evaluation calls many times per bone and frame. The math library's
// own work in double for exactness; poses only need what a float carries.

/// q scaled to length 1; identity for a (nearly) zero or non-finite quaternion.
inline Quaternion NormalizeFast(Quaternion q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n > 1e-20f) || !std::isfinite(n)) return Quaternion::identity;
    const float inv = 1.0f / std::sqrt(n);
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

/// The normalised blend from a to b by t (not clamped) on the shorter arc.
inline Quaternion NlerpFast(Quaternion a, Quaternion b, float t) {
    const float tb = Quaternion::Dot(a, b) < 0.0f ? -t : t;
    const float ta = 1.0f - t;
    return NormalizeFast({a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb});
}

/// The smallest rotation turning the direction `from` onto `to`; the library's form for opposite or degenerate
/// directions.
inline Quaternion FromToFast(Vector3 from, Vector3 to) {
    const float lf = from.SqrMagnitude(), lt = to.SqrMagnitude();
    if (!(lf > 1e-12f) || !(lt > 1e-12f)) return Quaternion::FromToRotation(from, to);
    const Vector3 a = from * (1.0f / std::sqrt(lf)), b = to * (1.0f / std::sqrt(lt));
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -0.9999f) return Quaternion::FromToRotation(from, to);
    const Vector3 axis = Vector3::Cross(a, b);
    // The half-way quaternion, as the library builds it: (a x b, 1 + a . b) normalised.
    return NormalizeFast({axis.x, axis.y, axis.z, 1.0f + cosine});
}

} // namespace eng::anim_detail
