/*
 * Resolves a capsule's radius, height and direction under a scale into an axis, radius and half
 * segment.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace eng {

void CapsuleCollider::Ranges(FieldRanges& r) {
    r.AtLeast("radius", 0.0f).AtLeast("height", 0.0f);
}

void CapsuleCollider::ScaledShape(Vector3 scale, ColliderShape& shape) const {
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    // The modulo wraps to the other two axes: axis 2 gives 0 and 1.
    const float across1 = scale[(axis + 1) % 3], across2 = scale[(axis + 2) % 3];
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::fabs(radius) * (across1 > across2 ? across1 : across2);
    // Leaves out the cap: radius 0.5, height 2 at scale 1 give 0.5; height 0.8 gives -0.1, clamped
    // to 0.
    const float half = std::fabs(height) * scale[axis] * 0.5f - shape.radius;
    shape.halfSegment = half > 0.0f ? half : 0.0f;
}

std::string_view CapsuleCollider::FieldFault() const {
    // Keep this range and fallback matched to ScaledShape.
    return direction >= 0 && direction <= 2 ? std::string_view{} : "capsule direction must be 0, 1 or 2; using 1 (y)";
}

} // namespace eng
