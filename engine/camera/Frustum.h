#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

#include <array>

namespace eng {

class Camera;

/// The space a camera sees, as six planes whose normals point inwards: left, right, bottom, top, near, far.
struct Frustum {
    std::array<Plane, 6> planes{};

    /// Whether the point is inside or on the boundary.
    bool Contains(Vector3 point) const;
    /// Whether any of the box may be inside: false only when the box lies wholly outside one plane. Conservative,
    /// as renderers' culling is: a box just off a corner, outside two planes together but no one alone, counts.
    bool Intersects(const Bounds& box) const;
};

/// The camera's frustum in world space, from its pose, projection and the screen's aspect at the moment of the
/// call (see Camera).
Frustum CameraFrustum(const Camera& camera);

} // namespace eng
