/*
 * Tests building a walk mesh and asking it for paths and nearby points. Most tests set up boxes
 * through the fixture, build a mesh and then query it; the build test feeds triangles straight to
 * WalkMesh::Build, and the last test works on a world that has no mesh. Path results fall into
 * three kinds: Complete reaches the goal, Partial stops at a reachable place short of it, and
 * Invalid leaves no corners. A mesh reflects the scene at the time it was built, so scene changes
 * need a new build.
 */
#include "engine/nav/WalkMesh.h"

#include "engine/nav/NavLink.h"
#include "tests/engine/nav/NavFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Vector3;
using eng::nav::BuildInput;
using eng::nav::BuildSettings;
using eng::nav::Path;
using eng::nav::PathStatus;
using eng::nav::WalkMesh;

class WalkMeshTest : public test::NavFixture {};

TEST_F(WalkMeshTest, PathAroundAWallIsCompleteAndKeepsClearOfIt) {
    Wall();
    auto mesh = BuildMesh();
    ASSERT_TRUE(mesh);
    Path path;
    ASSERT_EQ(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, path), PathStatus::Complete);
    EXPECT_EQ(path.status, PathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would go through the wall";
    EXPECT_NEAR(path.corners.front().x, -5, 1e-3);
    EXPECT_NEAR(path.corners.back().x, 5, 1e-3);
    EXPECT_NEAR(path.corners.back().y, 0, 0.15) << "ends on the floor";
    // Starts at 1 because a leg joins a corner to the one before it.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        // The wall's footprint grown by most of the agent radius (0.5): the mesh keeps the radius clear, less a cell.
        EXPECT_FALSE(test::CrossesRect(path.corners[i - 1], path.corners[i], 0, 0, 0.5f + 0.3f, 6 + 0.3f))
            << "leg " << i << " cuts the wall";
    // Around one end: at least 2 * sqrt(5^2 + 6.5^2).
    EXPECT_GT(path.Length(), 16.0f);
    // The estimate above comes to 2 * 8.2 = 16.4, so the bounds of 16 and 18 leave some room for
    // cell rounding but none for a route that strays far past the end.
    EXPECT_LT(path.Length(), 18.0f) << "no detour beyond the wall's end";
}

TEST_F(WalkMeshTest, TargetsOffTheMeshGivePartialPathsOrSampledPoints) {
    Wall();
    auto mesh = BuildMesh();
    ASSERT_TRUE(mesh);
    Path path;
    // Inside the wall: the path ends at the floor beside it.
    ASSERT_EQ(mesh->CalculatePath({-5, 0, 0}, {0, 1, 2}, path), PathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    // The absolute value allows either side, since the goal at x = 0 is equally far from both
    // faces.
    EXPECT_GE(std::fabs(path.corners.back().x), 0.5f + 0.3f) << "the end is outside the wall";
    EXPECT_NEAR(path.corners.back().z, 2, 0.3);

    auto hit = mesh->SamplePosition({0, 1, 2}, 2.0f);
    ASSERT_TRUE(hit);
    EXPECT_GE(std::fabs(hit->position.x), 0.5f + 0.3f);
    // The distance is measured in three dimensions, height included: from y = 1 down to the floor
    // and about 1 m sideways is roughly 1.4, within the reach of 2.
    EXPECT_NEAR(hit->distance, Vector3::Distance({0, 1, 2}, hit->position), 1e-4);
    ASSERT_EQ(mesh->CalculatePath({-5, 0, 0}, hit->position, path), PathStatus::Complete);

    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    // The wall's row fails because the nearest floor is at least 0.8 m away sideways, beyond its
    // reach of 0.5. NaN needs rows of its own: ordered comparisons with it are false, so a test
    // such as distance < 0 does not catch it.
    const std::vector<Case> cases = {
        {"on the floor", {3, 0, 3}, 0.1f, true},
        {"above the floor, within reach", {3, 1.5f, 3}, 2.0f, true},
        {"above the floor, out of reach", {3, 1.5f, 3}, 1.0f, false},
        {"inside the wall, too short a reach", {0, 1, 2}, 0.5f, false},
        {"far off the floor", {40, 0, 0}, 5.0f, false},
        {"negative distance", {3, 0, 3}, -1.0f, false},
        {"NaN distance", {3, 0, 3}, std::nanf(""), false},
        {"NaN point", {std::nanf(""), 0, 0}, 5.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh->SamplePosition(c.point, c.maxDistance).has_value(), c.found) << c.what;

    // An end far from the mesh, or a start off it, is no path at all.
    EXPECT_EQ(mesh->CalculatePath({-5, 0, 0}, {40, 0, 0}, path), PathStatus::Invalid);
    // The path object still held the corners of the complete path found earlier, so an invalid
    // request has to clear them.
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(mesh->CalculatePath({-5, 30, 0}, {5, 0, 0}, path), PathStatus::Invalid);
}

TEST_F(WalkMeshTest, AnIslandOutOfReachGivesAPartialPath) {
    // A raised block 3 m high: its top is walkable but nothing climbs there.
    Box({6, 1.5f, 6}, {4, 3, 4}, "Block");
    // The block spans 4 to 8 in x and z, with its top at y = 3.
    auto mesh = BuildMesh();
    ASSERT_TRUE(mesh);
    Path path;
    EXPECT_EQ(mesh->CalculatePath({-5, 0, -5}, {6, 3, 6}, path), PathStatus::Partial);
    EXPECT_LT(path.corners.back().y, 0.5f) << "stops on the floor";
    // Both ends lie on the top, so the island is part of the mesh and merely cut off from the
    // floor.
    EXPECT_EQ(mesh->CalculatePath({5.5f, 3, 5.5f}, {6.5f, 3, 6.5f}, path), PathStatus::Complete) << "on the top";
}

TEST_F(WalkMeshTest, LinksJoinWhatWalkingCannot) {
    Box({6, 1.5f, 6}, {4, 3, 4}, "Block");
    auto& link = W().CreateObject("Ladder").AddComponent<eng::nav::NavLink>();
    // Starts on the floor 1 m before the block's side at x = 4 and ends on its top, 1 m in from
    // the edge.
    link.startPoint = {3.0f, 0, 6};
    link.endPoint = {5.0f, 3, 6};
    auto mesh = BuildMesh();
    ASSERT_TRUE(mesh);
    Path path;
    ASSERT_EQ(mesh->CalculatePath({-5, 0, -5}, {6, 3, 6}, path), PathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, 3, 0.15);

    // The ends are swapped as well, so the link now runs from the top to the floor and the climb
    // goes against it.
    link.bidirectional = false;
    link.startPoint = {5.0f, 3, 6};
    link.endPoint = {3.0f, 0, 6};
    // The first mesh was built with the old link; the changed one takes effect through this build.
    mesh = BuildMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CalculatePath({-5, 0, -5}, {6, 3, 6}, path), PathStatus::Partial) << "one way: down only";
    EXPECT_EQ(mesh->CalculatePath({6, 3, 6}, {-5, 0, -5}, path), PathStatus::Complete);
}

TEST_F(WalkMeshTest, BuildRefusesWhatItCannotBuild) {
    struct Case {
        const char* what;
        BuildInput input;
        BuildSettings settings;
        const char* error;
    };
    // A flat square of 10 by 10 m made of two triangles that share a diagonal. The rows with bad
    // settings use it so that the geometry cannot be the cause of their failure.
    BuildInput floor;
    floor.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, Vector3::up);
    floor.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vector3::up);
    // An upright triangle in the plane z = 0, which no agent can stand on.
    BuildInput steep;
    steep.AddTriangle({-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, Vector3::back);
    // It is 200 km across, which at cells of 0.2 m makes a million cells along a side.
    BuildInput huge;
    huge.AddTriangle({-1e5f, 0, -1e5f}, {1e5f, 0, -1e5f}, {1e5f, 0, 1e5f}, Vector3::up);
    BuildSettings badCell;
    badCell.cellSize = 0;
    BuildSettings nanRadius;
    nanRadius.agentRadius = std::nanf("");
    const std::vector<Case> cases = {
        {"no geometry", {}, {}, "no static geometry to build from"},
        {"a wall only", steep, {}, "the geometry has no walkable surface for this agent"},
        {"a grid too large", huge, {}, "too large for cells of 0.2 m"},
        {"cell size 0", floor, badCell, "cellSize must be between 0.01 and 10"},
        {"NaN radius", floor, nanRadius, "agentRadius must be between 0 and 50"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WalkMesh::Build(c.input, c.settings, error)) << c.what;
        // Looks for a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // The counterpart to the failures: the same floor builds with default settings.
    std::string error;
    auto mesh = WalkMesh::Build(floor, {}, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_GT(mesh->PolygonCount(), 0);
}

TEST(NavigationOffTest, RequestsWithoutAMeshFailCleanly) {
    eng::World world;
    world.GetLog().SetEcho(false);
    Path path;
    // A leftover corner, so that the check for emptiness below shows the failed request cleared
    // it.
    path.corners.push_back({1, 2, 3});
    EXPECT_EQ(eng::nav::Navigation::Of(world), nullptr) << "off by default";
    EXPECT_EQ(eng::nav::CalculatePath(world, {0, 0, 0}, {1, 0, 0}, path), PathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(eng::nav::SamplePosition(world, {0, 0, 0}, 10));

    // Constructing it with the world is enough for Of to find it, yet without a built mesh
    // requests fail just as they did before.
    eng::nav::Navigation navigation(world);
    EXPECT_EQ(eng::nav::Navigation::Of(world), &navigation);
    EXPECT_FALSE(navigation.HasMesh());
    EXPECT_EQ(eng::nav::CalculatePath(world, {0, 0, 0}, {1, 0, 0}, path), PathStatus::Invalid);
    EXPECT_FALSE(eng::nav::SamplePosition(world, {0, 0, 0}, 10));
}

} // namespace
