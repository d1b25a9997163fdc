#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace eng {

/// An axis-aligned box given by its center and extents (half its size). Faces count as inside.
struct Bounds {
    Vector3 center;
    Vector3 extents; ///< Half the size on each axis; expected non-negative.

    constexpr Bounds() = default;
    /// Box around center with the full size (extents = size / 2).
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    /// The box spanning min to max.
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

    /// Full size, extents * 2.
    constexpr Vector3 Size() const { return extents * 2.0f; }
    /// Sets the full size, keeping the center.
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    /// Lowest corner.
    constexpr Vector3 Min() const { return center - extents; }
    /// Highest corner.
    constexpr Vector3 Max() const { return center + extents; }
    /// Makes the box span min to max.
    constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

    /// Grows the box to include point.
    void Encapsulate(Vector3 point);
    /// Grows the box to include other.
    void Encapsulate(const Bounds& other);
    /// Grows the size by amount on every axis (extents by amount / 2).
    constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

    /// True when point is inside or on the box.
    bool Contains(Vector3 point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// Intersects ray with the box; distance is where the ray enters (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
    /// The point of the box (surface or inside) nearest to point; point itself when inside.
    Vector3 ClosestPoint(Vector3 point) const;
    /// Squared distance from point to the box; 0 inside.
    float SqrDistance(Vector3 point) const;
};

/// Exact equality of center and extents.
constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return Vector3::ExactlyEqual(a.center, b.center) && Vector3::ExactlyEqual(a.extents, b.extents);
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

} // namespace eng
