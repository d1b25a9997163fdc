#pragma once

#include "engine/math/Vector3.h"
#include "engine/nav/BuildSettings.h"

#include <cstdint>
#include <vector>

namespace eng::nav {

/// A connection between two points of the walkable mesh that is not walked over the mesh (a jump down, a gap, a
/// ladder). World positions.
struct LinkInput {
    Vector3 start;
    Vector3 end;
    /// How far from each end the mesh may be for the end to attach to it.
    float radius = 0.5f;
    /// Usable from end to start too.
    bool bidirectional = true;
};

/// What a walkable mesh is built from: world-space triangles of the static geometry, each seen from outside with
/// its corners clockwise (Cross(b - a, c - a) is the outward normal), and the links.
struct BuildInput {
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<std::int32_t> triangles;
    std::vector<LinkInput> links;

    /// Appends a triangle, turned so that its normal has a positive part along `outward`: callers need not track
    /// winding.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
    std::size_t TriangleCount() const { return triangles.size() / 3; }
    bool Empty() const { return triangles.empty(); }

    /// 64-bit FNV-1a hash of the input and the settings, bit for bit: the key of the build cache.
    std::uint64_t Hash(const BuildSettings& settings) const;
    /// Whether `other` holds the same numbers, bit for bit (Vector3's == is approximate).
    bool SameAs(const BuildInput& other) const;
};

} // namespace eng::nav
