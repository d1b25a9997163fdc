#include "engine/rig/Track.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace eng::rig {

namespace {
// Pieces per span. Each piece's length is integrated (Gauss-Legendre), and a distance inside a piece is found by
// Newton steps on the same integral, so equal distance steps are equal along the curve to float precision.
constexpr std::size_t PIECES = 16;
constexpr int NEWTON_STEPS = 4;

bool SameWaypoints(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](Vector3 x, Vector3 y) { return Vector3::ExactlyEqual(x, y); });
}

/// How fast the scaled curve moves per unit of u.
float Speed(const CurveSegment& s, float u, Vector3 scale) {
    return Vector3::Scale(s.Derivative(u), scale).Magnitude();
}

/// The scaled arc length of the span from u0 to u1: five-point Gauss-Legendre, exact for a straight span.
float ArcLength(const CurveSegment& s, float u0, float u1, Vector3 scale) {
    static constexpr float NODES[5] = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
    static constexpr float WEIGHTS[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f, 0.2369268851f};
    const float half = 0.5f * (u1 - u0);
    const float mid = 0.5f * (u0 + u1);
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i)
        sum += WEIGHTS[i] * Speed(s, mid + half * NODES[i], scale);
    return sum * half;
}
} // namespace

void Track::Build() const {
    const Vector3 scale = GetTransform().LossyScale();
    if (built_ && builtLooped_ == looped && Vector3::ExactlyEqual(builtScale_, scale) &&
        SameWaypoints(builtWaypoints_, waypoints))
        return;
    built_ = true;
    builtWaypoints_ = waypoints;
    builtLooped_ = looped;
    builtScale_ = scale;
    segments_.clear();
    table_.assign(1, 0.0f);

    const std::vector<Vector3>& w = waypoints;
    const std::size_t n = w.size();
    if (n < 2) return;
    if (looped) {
        for (std::size_t i = 0; i < n; ++i)
            segments_.emplace_back(w[(i + n - 1) % n], w[i], w[(i + 1) % n], w[(i + 2) % n]);
    } else {
        const Vector3 before = w[0] * 2.0f - w[1];
        const Vector3 after = w[n - 1] * 2.0f - w[n - 2];
        for (std::size_t i = 0; i + 1 < n; ++i)
            segments_.emplace_back(i == 0 ? before : w[i - 1], w[i], w[i + 1], i + 2 < n ? w[i + 2] : after);
    }

    table_.reserve(segments_.size() * PIECES + 1);
    float total = 0.0f;
    for (const CurveSegment& s : segments_) {
        for (std::size_t k = 0; k < PIECES; ++k) {
            total += ArcLength(s, static_cast<float>(k) / PIECES, static_cast<float>(k + 1) / PIECES, scale);
            table_.push_back(total);
        }
    }
}

float Track::Length() const {
    Build();
    return table_.back();
}

float Track::DistanceClamp(float distance) const {
    const float length = Length();
    if (!(length > 0.0f) || std::isnan(distance)) return 0.0f;
    if (!looped) return distance > 0.0f ? (distance < length ? distance : length) : 0.0f;
    if (std::isinf(distance)) return 0.0f;
    const float d = distance - std::floor(distance / length) * length;
    // Rounding may land exactly on the length (or, for huge distances, outside); that point is the start.
    return d >= 0.0f && d < length ? d : 0.0f;
}

Track::Place Track::Locate(float distance) const {
    // The first piece end beyond the distance; the piece before it holds the distance.
    auto it = std::upper_bound(table_.begin() + 1, table_.end(), distance);
    if (it == table_.end()) return {segments_.size() - 1, 1.0f};
    const std::size_t k = static_cast<std::size_t>(it - table_.begin()) - 1;
    const std::size_t segment = k / PIECES;
    const CurveSegment& s = segments_[segment];
    const float from = table_[k];
    const float to = table_[k + 1];
    const float u0 = static_cast<float>(k % PIECES) / PIECES;
    const float u1 = static_cast<float>(k % PIECES + 1) / PIECES;
    float u = u0 + (u1 - u0) * (to > from ? (distance - from) / (to - from) : 0.0f);
    for (int i = 0; i < NEWTON_STEPS; ++i) {
        const float speed = Speed(s, u, builtScale_);
        if (!(speed > 1e-12f)) break;
        const float step = (from + ArcLength(s, u0, u, builtScale_) - distance) / speed;
        const float next = u - step;
        u = next < u0 ? u0 : (next > u1 ? u1 : next);
        if (!(step > 1e-7f || step < -1e-7f)) break;
    }
    return {segment, u};
}

Vector3 Track::PositionAt(float distance) const {
    const Transform& t = GetTransform();
    Build();
    if (waypoints.empty()) return t.Position();
    if (segments_.empty()) return t.TransformPoint(waypoints.front());
    const Place p = Locate(DistanceClamp(distance));
    return t.TransformPoint(segments_[p.segment].Point(p.u));
}

Quaternion Track::OrientationAt(float distance) const {
    const Transform& t = GetTransform();
    Build();
    if (segments_.empty() || !(Length() > 0.0f)) return t.Rotation();
    const Place p = Locate(DistanceClamp(distance));
    const Vector3 direction = segments_[p.segment].Derivative(p.u);
    if (direction.SqrMagnitude() < 1e-12f) return t.Rotation();
    return Quaternion::LookRotation(t.TransformVector(direction), Vector3::up);
}

} // namespace eng::rig
