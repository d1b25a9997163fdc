#pragma once

#include "engine/math/Vector3.h"

namespace eng {

/// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward; ///< Always unit length, or zero when built from a (nearly) zero vector.

    constexpr Ray() = default;
    /// The direction is normalised here.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    /// origin + direction * distance.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
