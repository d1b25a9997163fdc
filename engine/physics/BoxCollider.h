#pragma once

#include "engine/physics/Collider.h"

namespace eng {

/// A box collider: `size` along the object's local axes, each axis scaled by the object's scale on it.
class BoxCollider : public Collider {
public:
    /// Full size along local x, y and z. Scene files refuse a negative size; one set in code counts as its absolute
    /// value.
    Vector3 size{1.0f, 1.0f, 1.0f};

    template <class V> void Fields(V& v) { v("size", size); }
    static void Ranges(FieldRanges& r);

    /// Sets `size`; the next query sees it.
    void SetSize(Vector3 value) {
        size = value;
        ShapeChanged();
    }

private:
    void ScaledShape(Vector3 scale, ColliderShape& shape) const override;
    std::array<float, 3> ShapeFields() const override { return {size.x, size.y, size.z}; }
};

} // namespace eng
