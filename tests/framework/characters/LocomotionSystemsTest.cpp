/*
 * Steers characters by a direction, to a target, after a leader, in place, as a tank and by a
 * dash, then measures the speed, heading and position that result. A test gives its order, steps
 * the world with Frames and reads the character or the locomotion system now driving it. The
 * expected numbers rest on frames of 1/60 s, a run speed of 4 m/s and a turn of 540 degrees a
 * second: about 0.067 m and 9 degrees a frame. Heading 0 looks along +z, 90 along +x.
 */
#include "tests/framework/characters/CharacterFixture.h"

#include "framework/characters/LocomotionSystemFollow.h"
#include "framework/characters/LocomotionSystemRotation.h"
#include "framework/characters/LocomotionSystemTarget.h"

#include "framework/core/HookCamera.h"

#include "engine/nav/BuildInput.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/StaticGeometry.h"
#include "engine/nav/WalkMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tavrin::Characters::FACE_DIRECTION;
using Tavrin::Characters::ILocomotionSystem;
using Tavrin::Characters::LOCOMOTION_SYSTEM;
using Tavrin::Characters::LocomotionSystemFollow;
using Tavrin::Characters::LocomotionSystemRotation;
using Tavrin::Characters::LocomotionSystemTarget;

class LocomotionSystemsTest : public test::CharacterFixture {
protected:
    /// The horizontal speed of the controller's last move.
    static float FlatSpeed(Character& c) {
        // y is left out, so falling does not count as walking speed.
        const Vector3 v = Controller(c).Velocity();
        return std::hypot(v.x, v.z);
    }
    template <class T> static T& System(Character& c) {
        // The cast checks which system drives the character now: after SetTarget it has to be
        // LocomotionSystemTarget, for instance. Fetch it again after a new order, which may put
        // another system in charge.
        auto* system = dynamic_cast<T*>(c.characterLocomotion.CurrentLocomotionSystem());
        EXPECT_NE(system, nullptr);
        return *system;
    }
    /// Navigation on, with the mesh of what stands in the scene now.
    void Navigate() {
        // Geometry is gathered at the moment of the call, so obstacles have to stand in the scene
        // before it. ASSERT_TRUE returns on failure, which is why this has to stay a void method.
        eng::nav::BuildInput input;
        eng::nav::GatherStaticGeometry(W(), eng::ALL_LAYERS, input);
        std::string error;
        auto mesh = eng::nav::WalkMesh::Build(input, eng::nav::BuildSettings{}, error);
        ASSERT_TRUE(mesh) << error;
        navigation = std::make_unique<eng::nav::Navigation>(W());
        navigation->SetMesh(mesh);
    }

    // Null, and navigation off, until a test calls Navigate.
    std::unique_ptr<eng::nav::Navigation> navigation;
};

TEST_F(LocomotionSystemsTest, TheDirectionalSpeedIsTheRunSpeedScaledByTheDirectionUpToOne) {
    struct Case {
        const char* what;
        Vector3 direction;
        bool canRun;
        float speed; // in the first frame, run speed 4, facing +z
    };
    // The factors multiply: run speed 4, times the direction's length capped at 1, times 0.5
    // without running, times 0.5 while turning from behind. The last case gives 4 × 1 × 0.5 × 0.5
    // = 1.
    const std::vector<Case> cases = {
        {"ahead", {0, 0, 1}, true, 4},
        {"twice too long: limited to the run speed", {0, 0, 2}, true, 4},
        {"half", {0, 0, 0.5f}, true, 2},
        {"no running: half", {0, 0, 1}, false, 2},
        {"behind: half again while it turns", {0, 0, -1}, true, 2},
        {"behind, no running", {0, 0, -1}, false, 1},
    };
    float x = -16.0f;
    for (const Case& c : cases) {
        Character& walker =
            MakeCharacter({x += 4.0f, 0, 0}, [&](Character& w) { w.characterLocomotion.canRun = c.canRun; });
        Frames(5);
        walker.characterLocomotion.SetDirectionalDirection(c.direction);
        Frames(1);
        EXPECT_NEAR(FlatSpeed(walker), c.speed, 0.01f) << c.what;
        W().DestroyImmediate(walker.Object());
    }
}

TEST_F(LocomotionSystemsTest, AWalkToATargetRunsTurnsIntoItsEndRotationOverTheLastMetreAndCallsBackOnce) {
    Character& c = MakeCharacter({0, 0, 0});
    Frames(5);
    int arrived = 0;
    const ILocomotionSystem::TargetRotation faceRight(true, {1, 0, 0});
    c.characterLocomotion.SetTarget({0, 0, 6}, &faceRight, 0.0f, [&] { ++arrived; });
    EXPECT_EQ(System<LocomotionSystemTarget>(c).stopThreshold, ILocomotionSystem::STOP_THRESHOLD);

    int turning = 0; // frames of the last metre and a bit with the heading between its start and its end
    for (int i = 0; i < 120 && arrived == 0; ++i) {
        // Measured before the step and with 0.05 m to spare, so that no frame at the border of the
        // last metre has to show full speed.
        const bool slowing = Flat(Position(c), {0, 0, 6}) <= 1.05f;
        Frames(1);
        if (!slowing) {
            EXPECT_NEAR(FlatSpeed(c), 4.0f, 0.01f) << "full speed until the last metre, frame " << i;
        } else if (arrived == 0) {
            EXPECT_GT(Heading(c), 0.0f) << "frame " << i;
            // Only headings between 10 and 80 count, so a jump from 0 to 90 in one frame would add
            // nothing and miss the five frames asked for below.
            turning += Heading(c) > 10.0f && Heading(c) < 80.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_LE(Flat(Position(c), {0, 0, 6}), ILocomotionSystem::STOP_THRESHOLD);
    EXPECT_NEAR(Heading(c), 90.0f, 1e-3f) << "took the end rotation on arrival";
    EXPECT_GE(turning, 5) << "turned gradually, not at once";

    const Vector3 stood = Position(c);
    Frames(60);
    EXPECT_EQ(arrived, 1) << "called back once";
    EXPECT_LT(Flat(Position(c), stood), 1e-4f) << "and stands";
    EXPECT_EQ(c.characterLocomotion.CurrentLocomotionType(), LOCOMOTION_SYSTEM::CharacterController);
}

TEST_F(LocomotionSystemsTest, TheArrivalDistanceIsNeverBelowTheStopThreshold) {
    Character& c = MakeCharacter({0, 0, 0});
    for (const float asked : {0.0f, -1.0f, 0.01f, 0.5f}) {
        c.characterLocomotion.SetTarget({0, 0, 3}, nullptr, asked);
        EXPECT_EQ(System<LocomotionSystemTarget>(c).stopThreshold, asked > 0.05f ? asked : 0.05f) << asked;
    }
}

TEST_F(LocomotionSystemsTest, ARayTargetWalksToWhatItHitsAndAMissChangesNothing) {
    Box({0, 0.5f, 8}, {1, 1, 1}, "Marker");
    Character& c = MakeCharacter({0, 0, 0});
    int first = 0;
    c.characterLocomotion.SetTarget({0, 0, 2}, nullptr, 0.0f, [&] { ++first; });
    // This ray starts at height 5 and climbs, so it hits nothing; the walk to z = 2 and its
    // callback have to survive the call.
    c.characterLocomotion.SetTarget(eng::Ray({5, 5, 5}, {1, 1, 0}), eng::ALL_LAYERS, nullptr, 0.0f);
    EXPECT_EQ(System<LocomotionSystemTarget>(c).targetPosition, (Vector3{0, 0, 2})) << "the miss left the walk";
    Frames(60);
    EXPECT_EQ(first, 1);

    c.characterLocomotion.SetTarget(eng::Ray({0, 5, 8}, {0, -1, 0}), eng::ALL_LAYERS, nullptr, 0.0f);
    EXPECT_EQ(System<LocomotionSystemTarget>(c).targetPosition, (Vector3{0, 1, 8})) << "the box's top";
    Frames(120);
    // The target lies within the box's outline, out of reach. The near face is 0.5 m from the
    // centre, which leaves 0.6 m of the 1.1 for the character's own radius.
    EXPECT_LT(Flat(Position(c), {0, 0, 8}), 1.1f) << "walked up to the box";
}

/// Around a wall (1 m thick, 2 m high, across z = -6 to 6 at x = 0) from (-5, 0, 0) to (5, 0, 0).
TEST_F(LocomotionSystemsTest, WithTheMeshTheWalkGoesAroundAWallWithoutItStraightIntoIt) {
    Box({0, 1, 0}, {1, 2, 12}, "Wall");
    // Has to come after the wall, or the mesh would not know it. Navigation stays on in both
    // rounds; only canUseNavigationMesh differs.
    Navigate();
    for (const bool mesh : {true, false}) {
        const std::string what = mesh ? "with the mesh" : "without it";
        Character& c =
            MakeCharacter({-5, 0, 0}, [&](Character& w) { w.characterLocomotion.canUseNavigationMesh = mesh; });
        Frames(5);
        int arrived = 0;
        c.characterLocomotion.SetTarget({5, 0, 0}, nullptr, 0.0f, [&] { ++arrived; });
        bool crossed = false;
        float widest = 0.0f;
        for (int i = 0; i < 600 && arrived == 0; ++i) {
            Frames(1);
            const Vector3 p = Position(c);
            crossed = crossed || (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f);
            widest = std::fmax(widest, std::fabs(p.z));
        }
        EXPECT_FALSE(crossed) << what << ": never through the wall";
        if (mesh) {
            EXPECT_EQ(arrived, 1) << what;
            EXPECT_LE(Flat(Position(c), {5, 0, 0}), 0.06f) << what;
            EXPECT_GT(widest, 6.0f) << what << ": round the end of the wall";
            EXPECT_NE(c.characterLocomotion.navmeshAgent.Get(), nullptr);
        } else {
            EXPECT_EQ(arrived, 0) << what;
            // The straight walk runs along z = 0, so almost no sideways drift is allowed, and the
            // wall's near face at x = -0.5 holds it back.
            EXPECT_LT(widest, 0.05f) << what << ": pressed straight against it";
            EXPECT_LT(Position(c).x, -0.5f) << what;
            EXPECT_EQ(c.characterLocomotion.navmeshAgent.Get(), nullptr) << "no agent unless the mesh may be used";
        }
        W().DestroyImmediate(c.Object());
    }
}

TEST_F(LocomotionSystemsTest, WithoutAPathTheMeshWalkFallsBackToAStraightOne) {
    Character& c = MakeCharacter({-5, 0, 0}, [](Character& w) { w.characterLocomotion.canUseNavigationMesh = true; });
    Frames(5);
    int arrived = 0;
    // Navigate was not called, so there is no path although canUseNavigationMesh is set. The 10 m
    // take about 150 frames at 4 m/s, well under the 240 run below.
    c.characterLocomotion.SetTarget({5, 0, 0}, nullptr, 0.0f, [&] { ++arrived; }); // navigation is off
    EXPECT_FALSE(System<LocomotionSystemTarget>(c).usingNavmesh);
    Frames(240);
    EXPECT_EQ(arrived, 1);
}

TEST_F(LocomotionSystemsTest, AFollowerSetsOffBeyondTheOuterRadiusAndStopsWithinTheInnerOne) {
    eng::SceneObject& leader = W().CreateObject("Leader");
    leader.GetTransform().SetPosition({0, 0, 3});
    Character& c = MakeCharacter({0, 0, 0});
    // Inner radius 2, outer radius 4. Between them the follower goes on as it was: at 3 m it stays
    // standing if it stood and keeps walking if it walked. The two halves of the test check one
    // each.
    c.characterLocomotion.FollowTarget(&leader.GetTransform(), 2.0f, 4.0f);
    Frames(60);
    EXPECT_FALSE(System<LocomotionSystemFollow>(c).isFollowing) << "3 m away, standing: stays standing";
    EXPECT_LT(Flat(Position(c), {0, 0, 0}), 1e-3f);

    leader.GetTransform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_TRUE(System<LocomotionSystemFollow>(c).isFollowing);
    float nearest = 100.0f;
    bool passedThree = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float d = eng::Vector3::Distance(Position(c), {0, 0, 6});
        nearest = std::fmin(nearest, d);
        passedThree = passedThree || (d < 3.0f && System<LocomotionSystemFollow>(c).isFollowing);
    }
    EXPECT_TRUE(passedThree) << "following, it keeps walking below the outer radius";
    EXPECT_LE(nearest, 2.0f);
    // One frame covers 0.067 m, so the first position within 2 m is at about 1.93 or more.
    EXPECT_GT(nearest, 1.9f) << "and stops once within the inner one";
    EXPECT_FALSE(System<LocomotionSystemFollow>(c).isFollowing);

    // A null target ends the following: the leader's move to z = 20, far beyond the outer radius,
    // must not draw the character on.
    c.characterLocomotion.FollowTarget(nullptr, 2.0f, 4.0f);
    leader.GetTransform().SetPosition({0, 0, 20});
    const Vector3 stood = Position(c);
    Frames(30);
    EXPECT_LT(Flat(Position(c), stood), 1e-3f) << "following nothing: stands";
}

TEST_F(LocomotionSystemsTest, TheRotationSystemTurnsInPlaceAndItsTurnValueSkipsThePerpendicular) {
    Character& c = MakeCharacter({0, 0, 0});
    Frames(5);
    c.characterLocomotion.SetRotation({1, 0, 0});
    Frames(1);
    EXPECT_NEAR(Heading(c), 9.0f, 1e-3f) << "540 degrees a second";
    EXPECT_EQ(System<LocomotionSystemRotation>(c).pivotSpeed, 0.0f) << "the direction was perpendicular";
    Frames(1);
    // The value comes from the heading at the start of the frame, 9 degrees, at which the right
    // vector has cos 9° = 0.988 of its length along +x.
    EXPECT_NEAR(System<LocomotionSystemRotation>(c).pivotSpeed, std::cos(9.0f * 3.14159265f / 180.0f), 1e-4f)
        << "its right's share of the direction";
    Frames(20);
    EXPECT_NEAR(Heading(c), 90.0f, 1e-3f);
    EXPECT_LT(Flat(Position(c), {0, 0, 0}), 1e-3f) << "in place";

    // It faces +x by now, so its right is -z and the right's share would be only about -0.1. A
    // direction behind gives the full -1 instead, keeping the sign of the side.
    c.characterLocomotion.SetRotation({-1, 0, 0.1f}); // behind, a little to the left
    Frames(1);
    EXPECT_EQ(System<LocomotionSystemRotation>(c).pivotSpeed, -1.0f);
    EXPECT_EQ(c.GetCharacterState().pivotSpeed, -1.0f);
}

TEST_F(LocomotionSystemsTest, TheTankTurnsByItsInputTimesTheAngularSpeed) {
    Character& c = MakeCharacter({0, 0, 0});
    Frames(5);
    c.characterLocomotion.SetTankDirection(eng::Vector3::zero, 1.0f);
    Frames(10);
    EXPECT_NEAR(Heading(c), 90.0f, 1e-2f) << "540 degrees a second";
    // 1 × 540 / 60 = 9. For the tank the value is in degrees, while the rotation system gives a
    // share between -1 and 1.
    EXPECT_NEAR(c.GetCharacterState().pivotSpeed, 9.0f, 1e-4f) << "degrees this frame";
    Frames(50);
    // 60 frames of 9 degrees are 540, which is 180 past a full turn; the absolute value accepts
    // 180 and -180 alike.
    EXPECT_NEAR(std::fabs(Heading(c)), 180.0f, 1e-2f) << "a second: one and a half turns";
    EXPECT_LT(Flat(Position(c), {0, 0, 0}), 1e-3f);
}

TEST_F(LocomotionSystemsTest, ADashStartsFastDecaysByItsDragAndEndsBelowTheRunSpeed) {
    Character& c = MakeCharacter({0, 0, 0});
    Frames(40);
    int dashes = 0;
    c.onDash.Add([&] { ++dashes; });
    ASSERT_TRUE(c.Dash({1, 0, 0}, 5.0f, 0.0f, 10.0f));
    EXPECT_EQ(dashes, 1);
    // 5 × ln(1 / (1 + 10/60)) / -(1/60)
    EXPECT_NEAR(c.characterLocomotion.CurrentLocomotionSystem()->dashVelocity.x, 46.25f, 0.01f);
    Frames(1);
    EXPECT_EQ(c.GetCharacterState().isDashing, 1.0f);
    // Leaves the loop on the frame in which the dash ends, so the position below is the one
    // reached by the dash itself; 60 frames are the limit.
    for (int i = 0; i < 60 && c.GetCharacterState().isDashing == 1.0f; ++i)
        Frames(1);
    EXPECT_EQ(c.GetCharacterState().isDashing, 0.0f);
    EXPECT_NEAR(Position(c).x, 4.5f, 0.5f) << "about the impulse in metres";

    // A busy character refuses the dash: the call returns false and onDash stays silent, so the
    // count remains 1.
    c.characterLocomotion.isBusy = true;
    EXPECT_FALSE(c.Dash({1, 0, 0}, 5.0f, 0.0f, 10.0f));
    EXPECT_EQ(dashes, 1);
}

TEST_F(LocomotionSystemsTest, TheFaceModeDecidesWhereAWalkerLooks) {
    eng::SceneObject& camera = W().CreateObject("Camera");
    // Pitched by 20 degrees and yawed by -90: only the yaw may reach the walker's heading.
    camera.GetTransform().SetRotation(eng::Quaternion::Euler(20, -90, 0));
    camera.AddComponent<Tavrin::Core::HookCamera>();
    struct Case {
        const char* what;
        FACE_DIRECTION face;
        float heading; // while walking along +x
    };
    const std::vector<Case> cases = {
        {"its movement", FACE_DIRECTION::MovementDirection, 90},
        {"the camera's level forward", FACE_DIRECTION::CameraDirection, -90},
        {"a point ahead", FACE_DIRECTION::Target, 0},
    };
    for (const Case& c : cases) {
        Character& walker = MakeCharacter({0, 0, 0}, [&](Character& w) {
            w.characterLocomotion.faceDirection = c.face;
            // So far off that walking hardly changes the angle to it: 2 m sideways at 100000 m is
            // about 0.001 degrees, under the 0.05 allowed.
            w.characterLocomotion.faceDirectionTarget.targetPosition = {0, 0, 100000};
        });
        walker.characterLocomotion.SetDirectionalDirection({1, 0, 0});
        Frames(30);
        EXPECT_NEAR(Heading(walker), c.heading, 0.05f) << c.what;
        EXPECT_GT(Position(walker).x, 1.0f) << c.what;
        W().DestroyImmediate(walker.Object());
    }
}

TEST_F(LocomotionSystemsTest, GroundSteeperThanTheSlopeLimitSlidesTheCharacterDown) {
    struct Case {
        float slope;
        bool slides;
    };
    for (const Case& c : {Case{60, true}, Case{30, false}}) {
        eng::BoxCollider& ramp = Box({0, 0, 20}, {10, 0.5f, 30}, "Ramp");
        ramp.GetTransform().SetRotation(eng::Quaternion::Euler(-c.slope, 0, 0)); // rising towards +z
        const float at = 5.0f;
        const float rad = c.slope * 3.14159265f / 180.0f;
        // A point on the ramp's top face, 5 m up the slope from its centre: the first offset runs
        // along the slope, the second along the normal by half the 0.5 m thickness. At 60 degrees
        // y is 4.33 + 0.125 and z is 20 + 2.5 - 0.217.
        const Vector3 surface = Vector3{0, 0, 20} + Vector3{0, std::sin(rad), std::cos(rad)} * at +
                                Vector3{0, std::cos(rad), -std::sin(rad)} * 0.25f;
        Character& walker = MakeCharacter(surface + Vector3{0, 0.6f, 0});
        Frames(60);
        EXPECT_EQ(walker.GetCharacterState().isSliding, c.slides ? 1.0f : 0.0f) << c.slope;
        // Compares two booleans: the steep case has to move more than 1 m towards -z, and the 30
        // degree case must not.
        EXPECT_EQ(Position(walker).z < surface.z - 1.0f, c.slides) << c.slope << ": down the slope";
        W().DestroyImmediate(walker.Object());
        W().DestroyImmediate(ramp.Object());
    }
}

} // namespace
