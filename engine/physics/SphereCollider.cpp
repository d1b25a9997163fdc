/*
 * Gives the sphere collider its radius limit and its world-sized shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace eng {

void SphereCollider::Ranges(FieldRanges& r) {
    r.AtLeast("radius", 0.0f);
}

void SphereCollider::ScaledShape(Vector3 scale, ColliderShape& shape) const {
    const float largest =
        scale.x > scale.y ? (scale.x > scale.z ? scale.x : scale.z) : (scale.y > scale.z ? scale.y : scale.z);
    shape.kind = ColliderShape::Kind::Sphere;
    // With scale (1, 3, 2), a radius of 0.5 or -0.5 gives 1.5.
    shape.radius = std::fabs(radius) * largest;
}

} // namespace eng
