#pragma once

#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace eng {

/// The box around what the unit mesh covers in its own space (see PrimitiveMesh).
Bounds MeshBounds(PrimitiveMesh mesh);

/// The box around a shape of that size in its object's space, from the parts that draw it (see ShapeRenderer
/// for what size means per shape); a Plane's box is flat.
Bounds LocalShapeBounds(Shape shape, Vector3 size);

/// The axis-aligned box around `box` carried through the affine matrix `m` (its last row 0, 0, 0, 1): exact for
/// the moved box's corners, so a turned box grows.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& box);

/// The world-space axis-aligned box around what the renderer draws, in its object's pose now (the full
/// local-to-world matrix, so rotated, non-uniformly scaled parents count).
Bounds RenderBounds(const ShapeRenderer& renderer);

} // namespace eng
