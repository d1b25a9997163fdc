/*
 * Locates a capsule's cap centres and screens placed shapes for NaN and infinity.
 */
#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace eng {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Vector3 ColliderShape::CapCenter(float side) const {
    Vector3 local;
    // With axis 1 and halfSegment 0.5, side -1 gives (0, -0.5, 0) before turning.
    local[axis] = side * halfSegment;
    return center + rotation * local;
}

bool ColliderShape::IsFinite() const {
    // Members the kind does not use count too: a NaN radius fails even a box.
    return Finite(center) && std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w) && Finite(halfExtents) && std::isfinite(radius) && std::isfinite(halfSegment);
}

} // namespace eng
