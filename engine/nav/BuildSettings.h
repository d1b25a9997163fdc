#pragma once

#include <string>

namespace eng::nav {

/// How a walkable mesh is cut from the static geometry: the agent it is made for and the voxel size of the
/// rasterisation. Lengths in metres, the slope in degrees.
struct BuildSettings {
    /// Distance kept between the mesh's edge and any wall; the mesh is for agents of at most this radius.
    float agentRadius = 0.5f;
    /// Clearance needed under overhangs.
    float agentHeight = 2.0f;
    /// Highest step an agent walks up (kerbs, stairs).
    float maxClimb = 0.4f;
    /// Steepest walkable ground, degrees from horizontal.
    float maxSlope = 45.0f;
    /// Horizontal voxel size: smaller follows walls more closely and builds slower.
    float cellSize = 0.2f;
    /// Vertical voxel size.
    float cellHeight = 0.1f;

    template <class V> void Fields(V& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("maxClimb", maxClimb);
        v("maxSlope", maxSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
    }

    /// What is wrong with the values ("cellSize must be between 0.01 and 10"), naming the first faulty field; empty
    /// when they are fine.
    std::string Fault() const;

    bool operator==(const BuildSettings&) const = default;
};

} // namespace eng::nav
