/*
 * Works out boxes around shapes from their parts, without reading any vertices. RenderBounds takes
 * the object-space box from LocalShapeBounds, which moves each part's MeshBounds by the part's
 * matrix and joins them, and then carries the result into world space with TransformBounds.
 */
#include "engine/graphics/RenderBounds.h"

#include "engine/graphics/ShapeParts.h"
#include "engine/graphics/WorldMatrix.h"

#include <cmath>

namespace eng {

Bounds MeshBounds(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Hemisphere:
        return Bounds::FromMinMax({-0.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.5f});
    case PrimitiveMesh::Plane:
        return Bounds::FromMinMax({-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f});
    case PrimitiveMesh::Box:
    case PrimitiveMesh::Sphere:
    case PrimitiveMesh::Tube:
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Count:
        break;
    }
    // Centre and full size, so -0.5 to 0.5 on each axis.
    return Bounds(Vector3::zero, Vector3::one);
}

Bounds LocalShapeBounds(Shape shape, Vector3 size) {
    const ShapeParts parts = ShapePartsOf(shape, size);
    Bounds out;
    for (int i = 0; i < parts.count; ++i) {
        const ShapePart& part = parts.parts[static_cast<std::size_t>(i)];
        const Bounds b = TransformBounds(part.local, MeshBounds(part.mesh));
        // The first box replaces the default one, which belongs to no part and must not be joined
        // in.
        if (i == 0)
            out = b;
        else
            out.Encapsulate(b);
    }
    return out;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& box) {
    // The centre moves as a point; each world extent is the sum of the box's extents along the matrix's turned
    // and scaled axes, taken absolutely.
    Bounds out;
    out.center = m.MultiplyPoint3x4(box.center);
    const Vector3 e = box.extents;
    // Extents (1, 1, 1) turned 45 degrees about y give 0.707 + 0.707 = 1.414 along x. Without the
    // absolute values, opposite signs would cancel.
    out.extents = {std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                   std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                   std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
    return out;
}

Bounds RenderBounds(const ShapeRenderer& renderer) {
    // This boxes the turned local box, not the shape itself, so a rotated sphere gets a box larger
    // than it needs.
    return TransformBounds(LocalToWorldMatrix(renderer.GetTransform()),
                           LocalShapeBounds(renderer.shape, renderer.size));
}

} // namespace eng
