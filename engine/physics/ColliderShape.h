#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace eng {

/// A collider's shape placed in the world, scale applied: what the exact query tests work on.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 center;           ///< world position of the shape's centre
    Quaternion rotation;      ///< world rotation of the shape's local axes
    Vector3 halfExtents;      ///< Box: half its size along each local axis
    float radius = 0.0f;      ///< Sphere and Capsule
    float halfSegment = 0.0f; ///< Capsule: half the distance between the centres of its two caps
    int axis = 1;             ///< Capsule: the local axis (0 x, 1 y, 2 z) its segment lies along

    /// Capsule: the world position of the centre of a cap (`side` -1 or +1).
    Vector3 CapCenter(float side) const;
    /// Whether every number is finite (a shape with NaN or infinity takes part in no query).
    bool IsFinite() const;
};

} // namespace eng
