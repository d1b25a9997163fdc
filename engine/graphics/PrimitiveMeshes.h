#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace eng {

/// The unit meshes every shape is drawn from. Each is built once by the renderer; shapes scale and place them
/// (see ShapeParts).
enum class PrimitiveMesh : std::int32_t {
    Box,        ///< cube from -0.5 to 0.5 on every axis, flat faces
    Sphere,     ///< UV sphere of diameter 1 about the origin
    Hemisphere, ///< the sphere's upper half (y >= 0), open at the equator
    Tube,       ///< cylinder wall of diameter 1 from y = -0.5 to 0.5, open at both ends
    Cylinder,   ///< the tube closed by flat discs
    Plane,      ///< square in the xz plane from -0.5 to 0.5, facing +y
    Count
};

/// Triangles with per-vertex normals. Seen from outside, each triangle's corners run clockwise, i.e.
/// Cross(b - a, c - a) points along the outward normal (the left-handed rule of this engine).
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;       ///< unit length, one per position
    std::vector<std::uint32_t> indices; ///< three per triangle
};

/// Builds one of the unit meshes.
MeshData MakePrimitiveMesh(PrimitiveMesh mesh);

} // namespace eng
