#pragma once

#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/math/Matrix4x4.h"

#include <array>

namespace eng {

/// One unit mesh of a shape and where it sits in the shape's object space.
struct ShapePart {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Matrix4x4 local = Matrix4x4::identity;
};

/// The unit meshes that draw a shape of a size: one for most shapes, three for a capsule (its wall and two
/// hemispherical ends, kept round whatever the height). A capsule lower than its diameter is drawn as a sphere of
/// that diameter.
struct ShapeParts {
    std::array<ShapePart, 3> parts{};
    int count = 0;
};

/// The parts of `shape` at `size` (see ShapeRenderer for what size means per shape).
ShapeParts ShapePartsOf(Shape shape, Vector3 size);

} // namespace eng
