#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng::nav {

class WalkMesh;

/// How far a path gets.
enum class PathStatus : std::int32_t {
    Complete, ///< from the start to the requested end
    Partial,  ///< towards the end, but stopping short: the end is off the mesh or cannot be reached from the start
    Invalid   ///< no path: no mesh, or the start or the end is not near it
};

/// A point found on the walkable mesh.
struct SampleHit {
    Vector3 position;
    /// From the point asked about, metres.
    float distance = 0.0f;
};

/// A path over the walkable mesh: the corners where it turns, from the start (on the mesh) to its end, and how far it
/// gets. Filled by WalkMesh::CalculatePath; reused between calls without allocating once its buffers have grown.
struct Path {
    /// Start, turning points, end; empty when Invalid.
    std::vector<Vector3> corners;
    PathStatus status = PathStatus::Invalid;

    /// The last corner, or `fallback` when there is none.
    Vector3 EndOr(Vector3 fallback) const { return corners.empty() ? fallback : corners.back(); }
    /// Sum of the distances between the corners.
    float Length() const;
    void Clear();

    /// The polygons it crosses and the mesh they belong to, for agents that follow it (NavAgent::SetPath).
    std::vector<std::uint32_t> polygons;
    std::weak_ptr<const WalkMesh> mesh;
};

} // namespace eng::nav

template <> const eng::EnumInfo& eng::EnumOf<eng::nav::PathStatus>();
