/*
 * Breaks a shape into unit meshes, each with a matrix that scales and places it in the shape's
 * object space.
 */
#include "engine/graphics/ShapeParts.h"

namespace eng {

ShapeParts ShapePartsOf(Shape shape, Vector3 size) {
    ShapeParts out;
    auto add = [&](PrimitiveMesh mesh, const Matrix4x4& local) { out.parts[out.count++] = {mesh, local}; };
    switch (shape) {
    case Shape::Box:
        add(PrimitiveMesh::Box, Matrix4x4::Scale(size));
        break;
    case Shape::Sphere:
        // Depth follows size.x, so size.z has no effect; the cylinder and the capsule do the same.
        add(PrimitiveMesh::Sphere, Matrix4x4::Scale({size.x, size.y, size.x}));
        break;
    case Shape::Cylinder:
        add(PrimitiveMesh::Cylinder, Matrix4x4::Scale({size.x, size.y, size.x}));
        break;
    case Shape::Plane:
        // size.y is ignored for a plane.
        add(PrimitiveMesh::Plane, Matrix4x4::Scale({size.x, 1.0f, size.z}));
        break;
    case Shape::Capsule: {
        const float d = size.x;
        // The straight part is what the two round ends leave: size.x 1 and size.y 3 give a wall of
        // 2, with the ends moved to y +1 and -1. At 0 the tube is skipped and the ends meet in the
        // middle.
        const float wall = size.y > d ? size.y - d : 0.0f;
        const Matrix4x4 end = Matrix4x4::Scale({d, d, d});
        if (wall > 0.0f) add(PrimitiveMesh::Tube, Matrix4x4::Scale({d, wall, d}));
        add(PrimitiveMesh::Hemisphere, Matrix4x4::Translate({0, wall * 0.5f, 0}) * end);
        // Turned over rather than mirrored, so its triangles keep their winding.
        add(PrimitiveMesh::Hemisphere, Matrix4x4::Translate({0, -wall * 0.5f, 0}) *
                                           Matrix4x4::Rotate(Quaternion::AngleAxis(180.0f, Vector3::right)) * end);
        break;
    }
    }
    return out;
}

} // namespace eng
