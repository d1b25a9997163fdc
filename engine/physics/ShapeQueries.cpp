#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace eng {

namespace {

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Squared distance from p to the box [-h, h] centred at the origin.
float PointBoxDistSq(Vector3 p, Vector3 h) {
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float excess = p[i] > h[i] ? p[i] - h[i] : (p[i] < -h[i] ? -h[i] - p[i] : 0.0f);
        d += excess * excess;
    }
    return d;
}

float PointSegmentDistSq(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0.0f ? Clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrMagnitude();
}

// Squared distance between the segments p0-p1 and q0-q1: the closest points by clamping each parameter in turn
// (Ericson, Real-Time Collision Detection, 5.1.9), degenerate segments handled as points.
float SegmentSegmentDistSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a == 0.0f && e == 0.0f) return r.SqrMagnitude();
    if (a == 0.0f) {
        t = Clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e == 0.0f) {
            s = Clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            s = denom > 0.0f ? Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return (p0 + d1 * s - (q0 + d2 * t)).SqrMagnitude();
}

// Squared distance from the segment a-b to the box [-h, h] centred at the origin. Along the segment the
// squared distance is convex and, between the points where a coordinate crosses a face plane, a plain
// quadratic; the least of those pieces' minima is exact.
float SegmentBoxDistSq(Vector3 a, Vector3 b, Vector3 h) {
    const Vector3 e = b - a;
    std::array<float, 8> ts{};
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (e[i] == 0.0f) continue;
        for (float bound : {-h[i], h[i]}) {
            const float t = (bound - a[i]) / e[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    std::sort(ts.begin(), ts.begin() + n);
    float best = PointBoxDistSq(a, h);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f; // the piece is qa t² + 2 qb t + const
        for (int i = 0; i < 3; ++i) {
            const float pm = a[i] + e[i] * mid;
            const float bound = pm > h[i] ? h[i] : (pm < -h[i] ? -h[i] : pm);
            if (bound == pm) continue;
            qa += e[i] * e[i];
            qb += e[i] * (a[i] - bound);
        }
        const float t = qa > 0.0f ? Clamp(-qb / qa, t0, t1) : t0;
        const float d = PointBoxDistSq(a + e * t, h);
        if (d < best) best = d;
    }
    const float end = PointBoxDistSq(b, h);
    return end < best ? end : best;
}

// Sphere entry, stable for spheres far from the origin: the root is taken from the closest approach
// rather than from the discriminant of the full quadratic, which loses the radius against the distance².
std::optional<ShapeHit> RaySphere(Vector3 origin, Vector3 dir, float maxDistance, Vector3 center, float radius) {
    const Vector3 f = origin - center;
    const float r2 = radius * radius;
    if (f.SqrMagnitude() < r2) return std::nullopt; // inside
    const float b = Vector3::Dot(f, dir);
    if (b > 0.0f) return std::nullopt; // outside and heading away
    const Vector3 closest = f - dir * b;
    const float h2 = r2 - closest.SqrMagnitude();
    if (h2 < 0.0f) return std::nullopt;
    float t = -b - std::sqrt(h2);
    if (t < 0.0f) t = 0.0f; // on the surface, up to rounding
    if (t > maxDistance) return std::nullopt;
    Vector3 n = (f + dir * t).Normalized();
    if (n.SqrMagnitude() == 0.0f) n = -dir; // a point-sized sphere hit dead on
    return ShapeHit{t, n};
}

std::optional<ShapeHit> RayBox(Vector3 origin, Vector3 dir, float maxDistance, const ColliderShape& s) {
    const Quaternion inv = Quaternion::Inverse(s.rotation);
    const Vector3 o = inv * (origin - s.center);
    const Vector3 d = inv * dir;
    const Vector3 h = s.halfExtents;
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // Strictly greater: on an edge the lowest axis gives the normal, the same every time.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        if (t2 < tFar) tFar = t2;
    }
    // tNear < 0 is an origin inside the box, or on its surface heading out.
    if (axis < 0 || tNear > tFar || tNear < 0.0f || tNear > maxDistance) return std::nullopt;
    Vector3 n;
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return ShapeHit{tNear, s.rotation * n};
}

std::optional<ShapeHit> RayCapsule(Vector3 origin, Vector3 dir, float maxDistance, const ColliderShape& s) {
    const Quaternion inv = Quaternion::Inverse(s.rotation);
    const Vector3 o = inv * (origin - s.center);
    const Vector3 d = inv * dir;
    const int k = s.axis, i = (k + 1) % 3, j = (k + 2) % 3;
    const float r = s.radius, hs = s.halfSegment;
    Vector3 toAxis = o;
    toAxis[k] -= Clamp(o[k], -hs, hs);
    if (toAxis.SqrMagnitude() < r * r) return std::nullopt; // inside

    std::optional<ShapeHit> best;
    // The side of the cylinder between the caps, solved in the plane across the axis.
    const float a = d[i] * d[i] + d[j] * d[j];
    if (a > 0.0f) {
        const float tc = -(o[i] * d[i] + o[j] * d[j]) / a;
        const float qi = o[i] + d[i] * tc, qj = o[j] + d[j] * tc;
        const float h2 = r * r - (qi * qi + qj * qj);
        if (h2 >= 0.0f) {
            const float t = tc - std::sqrt(h2 / a);
            const float along = o[k] + d[k] * t;
            if (t >= 0.0f && t <= maxDistance && along >= -hs && along <= hs) {
                Vector3 n;
                n[i] = o[i] + d[i] * t;
                n[j] = o[j] + d[j] * t;
                best = ShapeHit{t, s.rotation * n.Normalized()};
            }
        }
    }
    // Outside the whole capsule, the first entry into it is the first entry into any of its parts.
    for (float side : {-1.0f, 1.0f}) {
        const float limit = best ? best->distance : maxDistance;
        if (auto cap = RaySphere(origin, dir, limit, s.CapCenter(side), r);
            cap && (!best || cap->distance < best->distance))
            best = cap;
    }
    return best;
}

// Separating-axis test of two oriented boxes (Gottschalk's OBB test); the small term added to |R| keeps
// near-parallel edge pairs from producing a bogus axis.
bool BoxBox(Vector3 ca, Vector3 ha, Quaternion qa, Vector3 cb, Vector3 hb, Quaternion qb) {
    const Vector3 ax[3] = {qa * Vector3::right, qa * Vector3::up, qa * Vector3::forward};
    const Vector3 bx[3] = {qb * Vector3::right, qb * Vector3::up, qb * Vector3::forward};
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(ax[i], bx[j]);
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    const Vector3 d = cb - ca;
    const float t[3] = {Vector3::Dot(d, ax[0]), Vector3::Dot(d, ax[1]), Vector3::Dot(d, ax[2])};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
            const float rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

} // namespace

std::optional<ShapeHit> RayShape(Vector3 origin, Vector3 direction, float maxDistance, const ColliderShape& shape) {
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        return RayBox(origin, direction, maxDistance, shape);
    case ColliderShape::Kind::Sphere:
        return RaySphere(origin, direction, maxDistance, shape.center, shape.radius);
    case ColliderShape::Kind::Capsule:
        return RayCapsule(origin, direction, maxDistance, shape);
    }
    return std::nullopt;
}

bool SphereOverlapsShape(Vector3 center, float radius, const ColliderShape& shape) {
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        return PointBoxDistSq(Quaternion::Inverse(shape.rotation) * (center - shape.center), shape.halfExtents) <=
               radius * radius;
    case ColliderShape::Kind::Sphere: {
        const float r = radius + shape.radius;
        return (center - shape.center).SqrMagnitude() <= r * r;
    }
    case ColliderShape::Kind::Capsule: {
        const float r = radius + shape.radius;
        return PointSegmentDistSq(center, shape.CapCenter(-1.0f), shape.CapCenter(1.0f)) <= r * r;
    }
    }
    return false;
}

bool BoxOverlapsShape(Vector3 center, Vector3 halfExtents, Quaternion rotation, const ColliderShape& shape) {
    const Quaternion inv = Quaternion::Inverse(rotation);
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        return BoxBox(center, halfExtents, rotation, shape.center, shape.halfExtents, shape.rotation);
    case ColliderShape::Kind::Sphere:
        return PointBoxDistSq(inv * (shape.center - center), halfExtents) <= shape.radius * shape.radius;
    case ColliderShape::Kind::Capsule:
        return SegmentBoxDistSq(inv * (shape.CapCenter(-1.0f) - center), inv * (shape.CapCenter(1.0f) - center),
                                halfExtents) <= shape.radius * shape.radius;
    }
    return false;
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    // Boxes before spheres before capsules: each pair of kinds has one test.
    const bool swap = static_cast<int>(b.kind) < static_cast<int>(a.kind);
    const ColliderShape& x = swap ? b : a;
    const ColliderShape& y = swap ? a : b;
    switch (x.kind) {
    case ColliderShape::Kind::Box:
        return BoxOverlapsShape(x.center, x.halfExtents, x.rotation, y);
    case ColliderShape::Kind::Sphere:
        return SphereOverlapsShape(x.center, x.radius, y);
    case ColliderShape::Kind::Capsule: {
        const float r = x.radius + y.radius;
        return SegmentSegmentDistSq(x.CapCenter(-1.0f), x.CapCenter(1.0f), y.CapCenter(-1.0f), y.CapCenter(1.0f)) <=
               r * r;
    }
    }
    return false;
}

} // namespace eng
