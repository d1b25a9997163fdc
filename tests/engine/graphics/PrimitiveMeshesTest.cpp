/*
 * Generates each primitive mesh listed in a table and checks its geometry against the expected
 * bounds. One test covers lengths, normals, extents and winding for all the listed shapes; the
 * other takes the closed ones and matches up their edges. Both read the same table, so a new shape
 * needs a row there to be checked at all.
 */
#include "engine/graphics/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

using eng::MeshData;
using eng::PrimitiveMesh;
using eng::Vector3;

struct MeshCase {
    PrimitiveMesh mesh;
    const char* name;
    // True only for shapes without a rim; the hemisphere, tube and plane have open edges and would
    // fail the watertight test.
    bool closed;
    Vector3 min, max;
};

const MeshCase MESHES[] = {
    {PrimitiveMesh::Box, "Box", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Sphere, "Sphere", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Hemisphere, "Hemisphere", false, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Tube, "Tube", false, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Cylinder, "Cylinder", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Plane, "Plane", false, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
};

/// A position as an exact-enough key, so duplicated vertices (hard edges, seams) meet.
std::tuple<long, long, long> Key(Vector3 p) {
    // Rounds to steps of 0.0001, so 0.5 and 0.50001 both become 5000 and vertices that differ only
    // by rounding share a key.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(PrimitiveMeshesTest, EveryMeshHasUnitNormalsOutwardWindingAndItsDocumentedExtent) {
    for (const MeshCase& c : MESHES) {
        SCOPED_TRACE(c.name);
        const MeshData m = eng::MakePrimitiveMesh(c.mesh);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts from a real vertex rather than zero, so that the origin is not counted into the
        // extent of a mesh.
        Vector3 lo = m.positions[0], hi = m.positions[0];
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            EXPECT_NEAR(m.normals[i].Magnitude(), 1.0f, 1e-5f);
            lo = Vector3::Min(lo, m.positions[i]);
            hi = Vector3::Max(hi, m.positions[i]);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-5f) << "axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 1e-5f) << "axis " << a;
        }
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t + 2], m.positions.size());
            const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                          cc = m.positions[m.indices[t + 2]];
            const Vector3 cross = Vector3::Cross(b - a, cc - a);
            // Clockwise seen from outside: the face's cross product runs along every corner's normal.
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(Vector3::Dot(cross.Normalized(), m.normals[m.indices[t + k]]), 0.0f) << "triangle " << t / 3;
            // Normals point away from the middle (the centre line for the tube's wall).
            const Vector3 centre = (a + b + cc) / 3.0f;
            const Vector3 out = c.mesh == PrimitiveMesh::Tube ? Vector3{centre.x, 0, centre.z} : centre;
            // The plane's triangles lie in y = 0, so their centre is at right angles to the normal
            // and the product would be 0, not above it.
            if (c.mesh != PrimitiveMesh::Plane) {
                EXPECT_GT(Vector3::Dot(cross, out), 0.0f) << "triangle " << t / 3;
            }
        }
    }
}

TEST(PrimitiveMeshesTest, ClosedMeshesAreWatertightWithConsistentWinding) {
    for (const MeshCase& c : MESHES) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        const MeshData m = eng::MakePrimitiveMesh(c.mesh);
        // Every directed edge must be met exactly once in the opposite direction by a neighbouring triangle.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const Vector3 from = m.positions[m.indices[t + k]];
                // The modulo closes the triangle: for k = 2 the edge runs from the third corner
                // back to the first.
                const Vector3 to = m.positions[m.indices[t + (k + 1) % 3]];
                ++edges[{Key(from), Key(to)}];
            }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << "edge used twice in one direction";
            // Two neighbours wound the same way cross their shared edge in opposite directions, P
            // to Q and Q to P. A missing reverse means a hole or a flipped triangle.
            const auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "open or inconsistently wound edge";
        }
    }
}

} // namespace
