/*
 * Drives navigation agents over a 20 m floor frame by frame and checks where they go, when they
 * stop and what remains of their path. Most tests place obstacles first, then build the mesh with
 * Navigate(), then create agents and give them destinations, because the mesh holds the geometry
 * present when it is built. Movement happens only inside Frames(), so the results of walking are
 * read after stepping. Distances are mostly measured in the xz plane, with the height checked
 * separately and more loosely.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavLink.h"
#include "tests/engine/nav/NavFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Vector3;
using eng::nav::NavAgent;
using eng::nav::Path;
using eng::nav::PathStatus;

// Adds agent creation and a bounded walk to the floor, wall and mesh helpers of the base fixture.
class NavAgentTest : public test::NavFixture {
protected:
    // The world owns the agent's object. The reference is good until that object is destroyed,
    // which tests with several rounds do themselves.
    NavAgent& Agent(Vector3 at, std::string name = "Walker") {
        eng::SceneObject& o = W().CreateObject(std::move(name));
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }
    /// Steps until the agent has no path or stands still with one, at most `limit` frames; the frames taken.
    int WalkUntilStill(NavAgent& agent, int limit) {
        // The step comes before the check because a new agent has zero velocity and would count as
        // still at once. A result of limit + 1 means that it never came to rest.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!agent.HasPath() || agent.Velocity().SqrMagnitude() == 0.0f) return i;
        }
        return limit + 1;
    }
};

// Leaves y out, so a small height difference between the mesh and the floor does not count as
// distance.
float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(NavAgentTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    struct Case {
        const char* what;
        float stoppingDistance;
        bool autoBraking;
    };
    // Both stopping distances are paired with both braking modes, since the place of rest depends
    // on the two together.
    const std::vector<Case> cases = {
        {"to the point, braking", 0.0f, true},
        {"to the point, no braking", 0.0f, false},
        {"short of it, braking", 1.5f, true},
        {"short of it, no braking", 1.5f, false},
    };
    Wall();
    Navigate();
    const Vector3 goal{5, 0, 0};
    for (const Case& c : cases) {
        NavAgent& agent = Agent({-5, 0, 0}, c.what);
        agent.stoppingDistance = c.stoppingDistance;
        agent.autoBraking = c.autoBraking;
        ASSERT_TRUE(agent.SetDestination(goal)) << c.what;
        EXPECT_EQ(agent.Status(), PathStatus::Complete) << c.what;
        EXPECT_FALSE(agent.PathPending());
        // Straight through would be 10 m. Touching the wall's corners at x = -0.5 and 0.5, z = 6
        // takes 7.5 + 1 + 7.5 = 16 m, and any clearance from the wall makes it longer.
        EXPECT_GT(agent.RemainingDistance(), 16.0f) << c.what << ": around the wall";

        // About 17 m at 3.5 m/s: 5 s; twice that is the bound.
        float fastest = 0.0f;
        bool crossed = false;
        int frames = 0;
        for (; frames < 600; ++frames) {
            const Vector3 before = agent.GetTransform().Position();
            Frames(1);
            const Vector3 now = agent.GetTransform().Position();
            // The half sizes 0.5 and 6 are those of the 1 m by 12 m wall. Testing the whole
            // segment between two frames also catches a step that jumps over a corner.
            crossed = crossed || test::CrossesRect(before, now, 0, 0, 0.5f, 6.0f);
            fastest = std::fmax(fastest, agent.Velocity().Magnitude());
            // The first frames are skipped so that an agent which has not yet gathered speed is
            // not taken for one that has arrived.
            if (agent.Velocity().SqrMagnitude() == 0.0f && frames > 10) break;
        }
        EXPECT_LT(frames, 600) << c.what << ": never came to rest";
        EXPECT_FALSE(crossed) << c.what;
        EXPECT_LE(fastest, agent.speed * 1.001f) << c.what;
        const float left = Flat(agent.GetTransform().Position(), goal);
        if (c.stoppingDistance == 0.0f) {
            EXPECT_LT(left, 0.02f) << c.what;
            EXPECT_FALSE(agent.HasPath()) << c.what << ": a complete path is done on arrival";
            EXPECT_EQ(agent.RemainingDistance(), 0.0f) << c.what;
        } else if (c.autoBraking) {
            EXPECT_LE(left, c.stoppingDistance + 0.05f) << c.what;
            EXPECT_GT(left, c.stoppingDistance - 0.2f) << c.what << ": braked to a stop at the distance";
        } else {
            // Full speed to the stopping distance, then braking at 8 m/s^2 from 3.5 m/s: at most 0.77 m further.
            EXPECT_LE(left, c.stoppingDistance) << c.what;
        }
        EXPECT_EQ(agent.DesiredVelocity(), Vector3::zero) << c.what;
        // Removes this walker so that the next case starts with a free way.
        W().Destroy(agent.Object());
    }
}

TEST_F(NavAgentTest, FacesWhereItGoesAndCanLeaveItsTransformAlone) {
    Navigate();
    NavAgent& agent = Agent({0, 0, 0});
    // A high turn rate lets the agent finish turning well within the 30 frames.
    agent.angularSpeed = 3600;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Frames(30);
    EXPECT_NEAR(agent.GetTransform().Forward().x, 1, 1e-3) << "turned to +x";
    EXPECT_NEAR(agent.GetTransform().Position().x, agent.NextPosition().x, 1e-5);

    // With both flags off the agent keeps simulating and reports its place through NextPosition(),
    // while the transform is left to the caller.
    agent.updatePosition = false;
    agent.updateRotation = false;
    const Vector3 held = agent.GetTransform().Position();
    Frames(10);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    EXPECT_GT(agent.NextPosition().x, held.x + 0.1f) << "the agent itself goes on";
}

TEST_F(NavAgentTest, StopsResumesResetsAndWarps) {
    Wall();
    Navigate();
    NavAgent& agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Frames(60);
    agent.SetStopped(true);
    EXPECT_TRUE(agent.IsStopped());
    // Stopping brakes instead of freezing, so the agent gets 60 frames to come to rest before the
    // position to hold is sampled.
    Frames(60);
    const Vector3 held = agent.GetTransform().Position();
    Frames(10);
    EXPECT_EQ(agent.GetTransform().Position(), held) << "braked to a stop";
    // A stop keeps the path, which is why clearing the flag is enough to go on, whereas
    // ResetPath() below drops it.
    EXPECT_TRUE(agent.HasPath());
    agent.SetStopped(false);
    Frames(10);
    EXPECT_GT(Flat(agent.GetTransform().Position(), held), 0.1f) << "goes on";

    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);

    // The target is 1.5 m above the floor, and the warp has to bring it down onto the mesh.
    ASSERT_TRUE(agent.Warp({3, 1.5f, -3}));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {3, 0, -3}), 1e-3);
    EXPECT_NEAR(agent.GetTransform().Position().y, 0, 0.15) << "on the floor";
    EXPECT_EQ(agent.Velocity(), Vector3::zero);
    EXPECT_FALSE(agent.HasPath());
    // The floor ends at x = 10, so x = 40 has no mesh near it. A failed warp must leave the agent
    // where it was.
    EXPECT_FALSE(agent.Warp({40, 0, 0})) << "off the mesh";
    EXPECT_LT(Flat(agent.GetTransform().Position(), {3, 0, -3}), 1e-3) << "stays";

    // Put somewhere by other means, it goes from there and plans again.
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    agent.GetTransform().SetPosition({-5, 0, -5});
    Frames(1);
    EXPECT_LT(Flat(agent.NextPosition(), {-5, 0, -5}), 0.1f);
    // From z = -5 to 5 along x = -5 nothing is in the way, so a new plan measures the straight 10
    // m.
    EXPECT_NEAR(agent.RemainingDistance(), 10, 0.2);
    // Put off the mesh it waits there; put back on it, it plans from where it is.
    agent.GetTransform().SetPosition({40, 0, 0});
    Frames(5);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.GetTransform().Position(), Vector3(40, 0, 0));
    agent.GetTransform().SetPosition({-5, 0, 1});
    Frames(1);
    EXPECT_TRUE(agent.IsOnNavMesh());
    // No new destination was set, so the old one outlived the time off the mesh: from z = 1 to 5
    // is 4 m.
    EXPECT_NEAR(agent.RemainingDistance(), 4, 0.2);
}

TEST_F(NavAgentTest, APartialPathIsWalkedToItsEndAndKept) {
    // The block covers 4 to 8 in x and z, with its top at y = 3. The destination lies on that top,
    // which cannot be reached from the floor without a link.
    Box({6, 1.5f, 6}, {4, 3, 4}, "Block");
    Navigate();
    NavAgent& agent = Agent({-5, 0, -5});
    ASSERT_TRUE(agent.SetDestination({6, 3, 6}));
    EXPECT_EQ(agent.Status(), PathStatus::Partial);
    EXPECT_LT(WalkUntilStill(agent, 600), 600);
    // Unlike a complete path, a partial one stays after the walk, so a caller can still see that
    // the goal was not reached.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Status(), PathStatus::Partial);
    EXPECT_LT(Flat(agent.GetTransform().Position(), agent.PathEndPosition()), 0.02f);
}

TEST_F(NavAgentTest, CrossesLinksInAStraightLineOrWaitsAtThem) {
    Box({6, 1.5f, 6}, {4, 3, 4}, "Block");
    auto& link = W().CreateObject("Ladder").AddComponent<eng::nav::NavLink>();
    // The link leads from the floor, 1 m in front of the block's side at x = 4, to a point 1 m
    // inside its top edge.
    link.startPoint = {3.0f, 0, 6};
    link.endPoint = {5.0f, 3, 6};
    Navigate();

    for (bool automatic : {true, false}) {
        NavAgent& agent = Agent({-5, 0, -5});
        agent.autoTraverseOffMeshLink = automatic;
        ASSERT_TRUE(agent.SetDestination({6.5f, 3, 6.5f}));
        EXPECT_EQ(agent.Status(), PathStatus::Complete);
        bool sawLink = false;
        // Arrival clears the complete path and ends the loop; the 600 frames only bound a failure.
        for (int i = 0; i < 600 && agent.HasPath(); ++i) {
            Frames(1);
            if (auto crossing = agent.CurrentOffMeshLink()) {
                sawLink = true;
                EXPECT_NEAR(crossing->end.y, 3, 0.15);
                // In manual mode the agent halts at the start of the link until it is told that
                // the crossing is done. Waiting for zero velocity makes sure it has reached the
                // foot, and without the call it would stand there for the rest of the loop.
                if (!automatic && agent.Velocity().SqrMagnitude() == 0.0f) {
                    EXPECT_NEAR(agent.NextPosition().y, 0, 0.15) << "waits at the foot";
                    agent.CompleteOffMeshLink();
                    EXPECT_FALSE(agent.IsOnOffMeshLink());
                }
            }
        }
        EXPECT_TRUE(sawLink) << automatic;
        EXPECT_FALSE(agent.HasPath()) << automatic << ": arrived";
        EXPECT_LT(Flat(agent.GetTransform().Position(), {6.5f, 3, 6.5f}), 0.02f) << automatic;
        EXPECT_NEAR(agent.GetTransform().Position().y, 3, 0.15) << automatic;
        W().Destroy(agent.Object());
        // One frame lets the removal take effect before the next round creates its agent.
        Frames(1);
    }
}

TEST_F(NavAgentTest, WithoutNavigationEveryCommandFailsAndNothingMoves) {
    NavAgent& agent = Agent({1, 0, 1});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.Warp({2, 0, 2}));
    // The path is empty here and is reused further down, once navigation can fill it.
    Path path;
    EXPECT_FALSE(agent.SetPath(path));
    Frames(10);
    EXPECT_EQ(agent.GetTransform().Position(), Vector3(1, 0, 1));
    EXPECT_FALSE(agent.HasPath());

    // Navigation turned on later: the agent finds the mesh by itself.
    Navigate();
    EXPECT_TRUE(agent.SetDestination({5, 0, 5}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    // A path computed elsewhere, for the same mesh.
    NavAgent& other = Agent({-3, 0, 1}, "Other");
    ASSERT_EQ(navigation->CalculatePath({-3, 0, 1}, {-3, 0, 6}, path), PathStatus::Complete);
    EXPECT_TRUE(other.SetPath(path));
    // The path runs straight from z = 1 to z = 6, which is 5 m.
    EXPECT_NEAR(other.RemainingDistance(), 5, 0.05);
    // The agents still hold paths when navigation is destroyed. On the next frame they must notice
    // that it is gone and let go of them.
    navigation.reset();
    Frames(1);
    EXPECT_FALSE(agent.IsOnNavMesh()) << "navigation gone";
    EXPECT_FALSE(agent.HasPath());
}

} // namespace
