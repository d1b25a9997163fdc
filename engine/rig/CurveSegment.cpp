#include "engine/rig/CurveSegment.h"

#include <cmath>

namespace eng::rig {

namespace {
constexpr float TINY = 1e-6f;

float Interval(Vector3 a, Vector3 b) {
    return std::sqrt(Vector3::Distance(a, b));
}
} // namespace

CurveSegment::CurveSegment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) : p_{p0, p1, p2, p3} {
    const float mid = Interval(p1, p2);
    still_ = !(mid > TINY);
    if (still_) return;
    // A neighbour on top of its end point would give a zero interval and a division by zero; the middle interval
    // stands in for it (the curve leaves that end towards the other point).
    float before = Interval(p0, p1);
    float after = Interval(p2, p3);
    if (!(before > TINY)) before = mid;
    if (!(after > TINY)) after = mid;
    t_[0] = 0.0f;
    t_[1] = before;
    t_[2] = before + mid;
    t_[3] = before + mid + after;
}

// Barry and Goldman's pyramid: three linear blends of the points, two of those, then one.
Vector3 CurveSegment::Point(float u) const {
    if (still_) return p_[1];
    const float* k = t_;
    const float t = k[1] + (k[2] - k[1]) * u;
    const Vector3 a1 = p_[0] * ((k[1] - t) / (k[1] - k[0])) + p_[1] * ((t - k[0]) / (k[1] - k[0]));
    const Vector3 a2 = p_[1] * ((k[2] - t) / (k[2] - k[1])) + p_[2] * ((t - k[1]) / (k[2] - k[1]));
    const Vector3 a3 = p_[2] * ((k[3] - t) / (k[3] - k[2])) + p_[3] * ((t - k[2]) / (k[3] - k[2]));
    const Vector3 b1 = a1 * ((k[2] - t) / (k[2] - k[0])) + a2 * ((t - k[0]) / (k[2] - k[0]));
    const Vector3 b2 = a2 * ((k[3] - t) / (k[3] - k[1])) + a3 * ((t - k[1]) / (k[3] - k[1]));
    return b1 * ((k[2] - t) / (k[2] - k[1])) + b2 * ((t - k[1]) / (k[2] - k[1]));
}

// The same pyramid differentiated level by level (product rule on each blend).
Vector3 CurveSegment::Derivative(float u) const {
    if (still_) return Vector3::zero;
    const float* k = t_;
    const float t = k[1] + (k[2] - k[1]) * u;
    const Vector3 a1 = p_[0] * ((k[1] - t) / (k[1] - k[0])) + p_[1] * ((t - k[0]) / (k[1] - k[0]));
    const Vector3 a2 = p_[1] * ((k[2] - t) / (k[2] - k[1])) + p_[2] * ((t - k[1]) / (k[2] - k[1]));
    const Vector3 a3 = p_[2] * ((k[3] - t) / (k[3] - k[2])) + p_[3] * ((t - k[2]) / (k[3] - k[2]));
    const Vector3 da1 = (p_[1] - p_[0]) / (k[1] - k[0]);
    const Vector3 da2 = (p_[2] - p_[1]) / (k[2] - k[1]);
    const Vector3 da3 = (p_[3] - p_[2]) / (k[3] - k[2]);
    const Vector3 b1 = a1 * ((k[2] - t) / (k[2] - k[0])) + a2 * ((t - k[0]) / (k[2] - k[0]));
    const Vector3 b2 = a2 * ((k[3] - t) / (k[3] - k[1])) + a3 * ((t - k[1]) / (k[3] - k[1]));
    const Vector3 db1 =
        (a2 - a1) / (k[2] - k[0]) + da1 * ((k[2] - t) / (k[2] - k[0])) + da2 * ((t - k[0]) / (k[2] - k[0]));
    const Vector3 db2 =
        (a3 - a2) / (k[3] - k[1]) + da2 * ((k[3] - t) / (k[3] - k[1])) + da3 * ((t - k[1]) / (k[3] - k[1]));
    const Vector3 dc =
        (b2 - b1) / (k[2] - k[1]) + db1 * ((k[2] - t) / (k[2] - k[1])) + db2 * ((t - k[1]) / (k[2] - k[1]));
    // dC/du = dC/dt * dt/du.
    return dc * (k[2] - k[1]);
}

} // namespace eng::rig
