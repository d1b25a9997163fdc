#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace eng {

class Camera;

/// The first collider (triggers included, every layer but "Ignore Raycast") that the ray from `camera` through
/// `inputPoint` (input pixels: top-left origin, y down) hits, from the near plane up to the far plane; none
/// without a PhysicsWorld service or when the point lies outside the camera's viewport.
std::optional<RaycastHit> RaycastThroughCamera(const Camera& camera, Vector2 inputPoint);

} // namespace eng
