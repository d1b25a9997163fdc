/*
 * Grows and queries an axis-aligned box that is stored as center and extents. The work is done on
 * the lowest and highest corners, derived on demand by Min and Max, and growing converts the new
 * corners back through SetMinMax.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

namespace eng {

void Bounds::Encapsulate(Vector3 point) {
    // Growing moves the center as well: x from 0 to 2 with a point at 5 becomes center 2.5, extent
    // 2.5.
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = Min(), hi = Max(), otherLo = other.Min(), otherHi = other.Max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

// Intersects the ray's intervals of t within the three slabs. If x is inside for t in [1, 3] and y
// for [2, 5], enter is 2 and exit 3. The distance counts in lengths of ray.direction, and is
// written only on a hit.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = Min(), hi = Max();
    float enter = -math::INFINITY_F;
    float exit = math::INFINITY_F;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float dir = ray.direction[axis];
        if (dir == 0.0f) {
            // Parallel to this slab: either always within it or never (dividing would give 0 * inf = NaN).
            if (origin < lo[axis] || origin > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin) / dir;
        float t1 = (hi[axis] - origin) / dir;
        // A negative direction meets the high face first, so the two are put in order.
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        enter = math::Max(enter, t0);
        exit = math::Min(exit, t1);
        if (enter > exit) return false;
    }
    // The box lies wholly behind the origin.
    if (exit < 0.0f) return false;
    distance = math::Max(enter, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    const Vector3 lo = Min(), hi = Max();
    // Axes can be clamped separately because the box is axis-aligned; this needs lo <= hi, so
    // non-negative extents.
    return {math::Clamp(point.x, lo.x, hi.x), math::Clamp(point.y, lo.y, hi.y), math::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).SqrMagnitude();
}

} // namespace eng
