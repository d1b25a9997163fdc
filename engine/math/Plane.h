#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace eng {

/// The plane of points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0.0f;

    constexpr Plane() = default;
    /// normal (normalised here) and the signed distance term of the plane equation.
    Plane(Vector3 normal_, float distance_) : normal(normal_.Normalized()), distance(distance_) {}
    /// The plane with the given normal (normalised here) through point.
    Plane(Vector3 normal_, Vector3 point) : normal(normal_.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    /// The plane through a, b and c, facing Cross(b - a, c - a): clockwise a, b, c seen from the front in
    /// this left-handed frame. Collinear points give a zero normal.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    /// Signed distance from the plane to point, positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    /// True when point lies strictly on the positive side.
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    /// The point of the plane nearest to point.
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    /// The plane facing the other way.
    constexpr Plane Flipped() const {
        Plane p;
        p.normal = -normal;
        p.distance = -distance;
        return p;
    }
    /// Intersects ray with the plane. enter is the distance along the ray to the crossing; it is negative
    /// (and false returned) when the plane is behind the origin, and 0 with false when the ray is parallel.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace eng
