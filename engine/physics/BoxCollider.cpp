/*
 * Turns a box's full size and a scale into the half extents of its collider shape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace eng {

void BoxCollider::Ranges(FieldRanges& r) {
    r.AtLeast("size", 0.0f);
}

void BoxCollider::ScaledShape(Vector3 scale, ColliderShape& shape) const {
    shape.kind = ColliderShape::Kind::Box;
    // Only size loses its sign here: size -2 at scale 3 gives 3.
    shape.halfExtents = {std::fabs(size.x) * scale.x * 0.5f, std::fabs(size.y) * scale.y * 0.5f,
                         std::fabs(size.z) * scale.z * 0.5f};
}

} // namespace eng
