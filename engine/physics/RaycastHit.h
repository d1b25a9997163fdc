#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace eng {

/// Where a ray cast hit a collider. Valid until the collider is destroyed or moved.
struct RaycastHit {
    Collider* collider = nullptr; ///< the collider hit
    Vector3 point;                ///< world point where the ray entered it
    Vector3 normal;               ///< outward unit normal of its surface there
    float distance = 0.0f;        ///< from the ray's origin to `point`

    /// The Transform of the collider's object.
    Transform* transform() const { return &collider->GetTransform(); }
    /// The collider's object.
    SceneObject* object() const { return &collider->Object(); }
};

} // namespace eng
