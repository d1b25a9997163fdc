#pragma once

#include "engine/physics/Collider.h"

namespace eng {

/// A sphere collider; its radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    /// Radius before scale. Scene files refuse a negative radius; one set in code counts as its absolute value.
    float radius = 0.5f;

    template <class V> void Fields(V& v) { v("radius", radius); }
    static void Ranges(FieldRanges& r);

    /// Sets `radius`; the next query sees it.
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }

private:
    void ScaledShape(Vector3 scale, ColliderShape& shape) const override;
    std::array<float, 3> ShapeFields() const override { return {radius, 0.0f, 0.0f}; }
};

} // namespace eng
