#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace eng {

/// A capsule collider: a cylinder with a half sphere on each end, along one local axis. The height is scaled
/// by the object's scale on that axis, the radius by the larger of its scales on the other two.
class CapsuleCollider : public Collider {
public:
    /// Radius of the cylinder and its caps, before scale.
    float radius = 0.5f;
    /// Total height, caps included, before scale; a height below twice the radius makes a sphere.
    float height = 2.0f;
    /// The local axis it lies along: 0 x, 1 y, 2 z (any other value is treated as y, with a warning).
    std::int32_t direction = 1;

    template <class V> void Fields(V& v) {
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
    static void Ranges(FieldRanges& r);

    /// Set `radius`, `height` and `direction`; the next query sees them.
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }
    void SetHeight(float value) {
        height = value;
        ShapeChanged();
    }
    void SetDirection(std::int32_t value) {
        direction = value;
        ShapeChanged();
    }

private:
    void ScaledShape(Vector3 scale, ColliderShape& shape) const override;
    std::array<float, 3> ShapeFields() const override { return {radius, height, static_cast<float>(direction)}; }
    std::string_view FieldFault() const override;
};

} // namespace eng
