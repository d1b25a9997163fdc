#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

#include <optional>

namespace eng {

/// Where a ray enters a shape.
struct ShapeHit {
    float distance = 0.0f; ///< along the ray's unit direction, >= 0
    Vector3 normal;        ///< outward unit normal of the surface there
};

/// The first point where the ray (`direction` of unit length) enters `shape` within `maxDistance`. A ray that
/// starts inside the shape finds nothing: a shape is not hit from within. Starting on the surface and heading
/// in hits at distance 0.
std::optional<ShapeHit> RayShape(Vector3 origin, Vector3 direction, float maxDistance, const ColliderShape& shape);

/// Whether the sphere and `shape` overlap; touching counts.
bool SphereOverlapsShape(Vector3 center, float radius, const ColliderShape& shape);

/// Whether the oriented box (half extents along the axes of `rotation`) and `shape` overlap; touching counts.
bool BoxOverlapsShape(Vector3 center, Vector3 halfExtents, Quaternion rotation, const ColliderShape& shape);

/// Whether two shapes overlap; touching counts. Shapes of different kinds give the same answer in either order;
/// two of one kind may differ in the last bit of rounding, so callers that must be repeatable keep an order.
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

} // namespace eng
