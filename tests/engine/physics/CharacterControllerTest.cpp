/*
 * Tests a capsule-shaped character controller that is moved by explicit steps, not by forces. The
 * fixture lays a ground whose top is at y = 0, and ControllerAt puts a walker on it and lets it
 * settle. Tests then either call Move directly, or attach a Walker that moves once per update
 * while frames run, which is what the checks of velocity, hooks and triggers use. A move returns
 * flags for the sides it touched, keeps them for later queries, and reports the colliders it met
 * to the hooks on its object.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactHooks.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::CharacterController;
using eng::CollisionFlags;
using eng::HasFlag;
using eng::Quaternion;
using eng::Vector3;

// A walker's capsule: radius 0.5, height 2, its object at its feet.
constexpr float RADIUS = 0.5f;
// Sweeps stop within a millimetre short of a touch.
constexpr float SWEEP_SLACK = 0.0015f;

/// Moves its object's controller by `step` in each update, recording what each move touched.
class Walker final : public eng::Behavior, public eng::ControllerHooks {
public:
    // The displacement asked for in an update, in metres; it is not scaled by the frame time.
    Vector3 step;
    // Grows over all frames until a test clears it.
    std::vector<eng::ControllerHit> hits;
    std::function<void(const eng::ControllerHit&)> onHit;

    // Needs a CharacterController on the same object, since the lookup result is used unchecked.
    void OnUpdate() override { Object().GetComponent<CharacterController>()->Move(step); }
    void OnControllerHit(const eng::ControllerHit& hit) override {
        hits.push_back(hit);
        if (onHit) onHit(hit);
    }
};

class CharacterControllerTest : public test::PhysicsFixture {
protected:
    // The box is 1 m thick and centred at -0.5, so its top is y = 0 and a walker's height reads
    // directly as its gap to the ground.
    CharacterControllerTest() { BoxAt({0, -0.5f, 0}, "ground", {40, 1, 40}); }

    /// A controller whose object stands at `feet` (its capsule's centre one metre above), settled onto whatever
    /// is below by a few falling moves.
    CharacterController& ControllerAt(Vector3 feet, std::function<void(CharacterController&)> setUp = {}) {
        auto& c = ObjectAt(feet, "walker").AddComponent<CharacterController>();
        c.center = {0, 1, 0};
        // Runs before the settling moves, so that skin width and limits already apply to them.
        if (setUp) setUp(c);
        // Three moves cover 0.6 m at most, so `feet` must not start higher than that above the
        // support. From 0.5 the ground is reached in the third move, which also leaves the walker
        // grounded.
        for (int i = 0; i < 3; ++i)
            c.Move({0, -0.2f, 0});
        return c;
    }
    // The capsule is 2 m high and centred 1 m above the object, so the object's own position is
    // the capsule's lowest point.
    static Vector3 Feet(const CharacterController& c) { return c.GetTransform().Position(); }

    /// Walks `frames` moves of `step` (a little downwards, as gravity would).
    static void Walk(CharacterController& c, Vector3 step, int frames) {
        // No frames pass here, so behaviours do not run between the moves; the flags left are
        // those of the last one.
        for (int i = 0; i < frames; ++i)
            c.Move(step);
    }
};

TEST_F(CharacterControllerTest, StandsItsSkinWidthAboveTheGroundAndAwayFromWalls) {
    for (float skin : {0.08f, 0.02f}) {
        SCOPED_TRACE(skin);
        auto& c = ControllerAt({0, 0.5f, 0}, [skin](CharacterController& cc) { cc.skinWidth = skin; });
        EXPECT_NEAR(Feet(c).y, skin, SWEEP_SLACK);
        BoxAt({3, 1.5f, 0}, "wall", {1, 3, 4});
        // Asks for 4 m where less than 2 m are free, so the walker ends up pressed against the
        // wall.
        Walk(c, {0.1f, -0.1f, 0}, 40);
        // The wall's near face is at x = 3 - 0.5 = 2.5. With a skin of 0.08 the walker stops at
        // 1.92, with 0.02 at 1.98.
        EXPECT_NEAR(Feet(c).x, 2.5f - RADIUS - skin, SWEEP_SLACK);
        EXPECT_NEAR(Feet(c).y, skin, SWEEP_SLACK);
        // Both objects go before the next skin width, or the new walker would meet the old wall.
        W().DestroyImmediate(c.Object());
        W().DestroyImmediate(*W().FindObject("wall"));
    }
}

// Walking +x from x = -1.5 towards something whose near edge is at x = 0: whether the walker gets past it.
TEST_F(CharacterControllerTest, SlopesAndStepsAreClimbedWithinTheirLimitsOnly) {
    enum class Obstacle { Ramp, Step };
    struct Case {
        const char* name;
        Obstacle obstacle;
        float size; // ramp angle in degrees, or step height in metres
        float slopeLimit;
        float stepOffset;
        bool climbs;
    };
    const Case cases[] = {
        {"30 degree ramp under a 45 degree limit", Obstacle::Ramp, 30, 45, 0.3f, true},
        {"30 degree ramp over a 20 degree limit", Obstacle::Ramp, 30, 20, 0.3f, false},
        {"60 degree ramp over a 45 degree limit", Obstacle::Ramp, 60, 45, 0.3f, false},
        {"60 degree ramp under a 70 degree limit", Obstacle::Ramp, 60, 70, 0.3f, true},
        {"60 degree ramp, no step offset", Obstacle::Ramp, 60, 45, 0.0f, false},
        {"0.2 step under a 0.3 offset", Obstacle::Step, 0.2f, 45, 0.3f, true},
        {"0.45 step over a 0.3 offset", Obstacle::Step, 0.45f, 45, 0.3f, false},
        {"0.45 step under a 0.5 offset", Obstacle::Step, 0.45f, 45, 0.5f, true},
        {"0.2 step, no step offset", Obstacle::Step, 0.2f, 45, 0.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        eng::BoxCollider* obstacle = nullptr;
        if (k.obstacle == Obstacle::Ramp) {
            const float a = k.size * 3.14159265f / 180.0f, half = 5.0f;
            // The middle of the ramp's upper face, half its length up the slope from the origin,
            // so the lower edge of that face lies at x = 0, y = 0.
            const Vector3 surfaceMiddle{half * std::cos(a), half * std::sin(a), 0};
            const Vector3 normal{-std::sin(a), std::cos(a), 0};
            // Moves from the face to the box's centre by half its thickness of 1. At 30 degrees
            // the face's middle is (4.33, 2.5) and the centre (4.58, 2.07).
            obstacle = &BoxAt(surfaceMiddle - normal * 0.5f, "obstacle", {2 * half, 1, 6});
            obstacle->GetTransform().SetRotation(Quaternion::Euler(0, 0, k.size));
        } else {
            // Being 10 m long and centred at x = 5, the box starts at x = 0; centring it at half
            // its height puts its top at exactly the step height.
            obstacle = &BoxAt({5, k.size / 2, 0}, "obstacle", {10, k.size, 6});
        }
        auto& c = ControllerAt({-1.5f, 0.1f, 0}, [&](CharacterController& cc) {
            cc.slopeLimit = k.slopeLimit;
            cc.stepOffset = k.stepOffset;
        });
        // 6 m asked, slowly: slow steps are the hard case for climbing a step edge.
        Walk(c, {0.02f, -0.05f, 0}, 300);
        if (k.climbs) {
            // Up on it: on a ramp, what the slope takes off the pace is lost.
            EXPECT_GT(Feet(c).x, 0.5f);
            // On a step the skin keeps the feet slightly above the top, so they must be higher
            // than the step itself.
            EXPECT_GT(Feet(c).y, k.obstacle == Obstacle::Step ? k.size : 0.5f);
        } else {
            // A refused obstacle must not lift the walker part of the way either: it stays at skin
            // height before the edge, and its last move still reports a touch on the side.
            EXPECT_LT(Feet(c).x, 0.0f);
            EXPECT_NEAR(Feet(c).y, c.skinWidth, 0.01f);
            EXPECT_TRUE(HasFlag(c.Flags(), CollisionFlags::Sides));
        }
        W().DestroyImmediate(c.Object());
        W().DestroyImmediate(obstacle->Object());
    }
}

TEST_F(CharacterControllerTest, GroundedAndFlagsComeFromTheLastMove) {
    struct Case {
        const char* name;
        Vector3 feet;
        Vector3 move;
        bool grounded;
        CollisionFlags flags;
    };
    // Grounded means that the last move touched something below. That is why walking level on the
    // ground gives false: nothing pressed the walker down.
    const Case cases[] = {
        {"standing, pressed down", {0, 0, 0}, {0, -0.1f, 0}, true, CollisionFlags::Below},
        {"walking, pressed down", {0, 0, 0}, {0.1f, -0.1f, 0}, true, CollisionFlags::Below},
        {"walking level", {0, 0, 0}, {0.1f, 0, 0}, false, CollisionFlags::None},
        {"jumping", {0, 0, 0}, {0, 0.1f, 0}, false, CollisionFlags::None},
        {"falling high above", {0, 5, 0}, {0, -0.1f, 0}, false, CollisionFlags::None},
        {"rising into a ceiling", {0, 0, 0}, {0, 1.0f, 0}, false, CollisionFlags::Above},
    };
    // Its underside is at y = 2.5 and a standing capsule's top just above 2, so rising by 0.1
    // stays clear and rising by 1.0 hits it.
    BoxAt({0, 3.0f, 0}, "ceiling", {4, 1, 4});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto& c = ControllerAt({0, 0.5f, 0});
        // Adding the skin width places the walker at its resting height, as if it had settled
        // there.
        c.GetTransform().SetPosition(k.feet + Vector3{0, c.skinWidth, 0});
        // Setting the position alone would keep the grounded state from settling. A move in
        // mid-air replaces it, and then the position is put back.
        if (k.feet.y > 1) {
            c.Move({0, -0.1f, 0}); // off the ground before the move that counts
            c.GetTransform().SetPosition(k.feet);
        }
        EXPECT_EQ(c.Move(k.move), k.flags);
        EXPECT_EQ(c.Flags(), k.flags);
        EXPECT_EQ(c.IsGrounded(), k.grounded);
        W().DestroyImmediate(c.Object());
    }
}

TEST_F(CharacterControllerTest, AMoveShorterThanTheMinimumMovesNothing) {
    // The settling moves of 0.2 are well above this minimum, so the walker still reaches the
    // ground.
    auto& c = ControllerAt({0, 0.5f, 0}, [](CharacterController& cc) { cc.minMoveDistance = 0.01f; });
    const Vector3 before = Feet(c);
    // Returns None for a move that was not made, while the stored grounded state is left alone, as
    // checked below.
    EXPECT_EQ(c.Move({0.005f, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(Vector3::ExactlyEqual(Feet(c), before));
    EXPECT_TRUE(c.IsGrounded()); // as the last real move left it
    c.Move({0.02f, 0, 0});
    EXPECT_NEAR(Feet(c).x - before.x, 0.02f, 1e-5f);
}

TEST_F(CharacterControllerTest, VelocityIsTheActualDisplacementOverTheFrameTime) {
    auto& c = ControllerAt({0, 0.5f, 0});
    // The near face is at x = 1, so with a radius of 0.5 and a skin of 0.08 the walker has 0.42 m
    // to go. At 0.05 a frame it arrives in the ninth frame, well within the 21 run here.
    BoxAt({1.5f, 1.5f, 0}, "wall", {1, 3, 4});
    auto& walker = c.Object().AddComponent<Walker>();
    walker.step = {0.05f, -0.1f, 0};
    Frames(1);
    EXPECT_NEAR(c.Velocity().x, 0.05f / DT, 1e-3f);
    EXPECT_NEAR(c.Velocity().y, 0.0f, 1e-3f); // the ground held it
    Frames(20);                               // against the wall now
    EXPECT_NEAR(c.Velocity().x, 0.0f, 1e-3f);

    // At time scale 0 the frame takes no time: no velocity, and nothing that is not a number.
    W().SetTimeScale(0);
    // Back to open ground at resting height, so that the wall cannot shorten the move and zero
    // velocity can only come from the frame time.
    c.GetTransform().SetPosition({-2, 0.08f, 0});
    Frames(1);
    EXPECT_TRUE(Vector3::ExactlyEqual(c.Velocity(), Vector3::zero));
    EXPECT_NEAR(Feet(c).x, -1.95f, 1e-4f); // it still moved
}

TEST_F(CharacterControllerTest, EveryColliderTouchedIsReportedOnceInsideTheMove) {
    auto& c = ControllerAt({0, 0.5f, 0});
    auto& wall = BoxAt({1.5f, 1.5f, 0}, "wall", {1, 3, 4});
    auto& walker = c.Object().AddComponent<Walker>();
    Vector3 positionInHook;
    walker.onHit = [&](const eng::ControllerHit&) { positionInHook = Feet(c); };
    walker.step = {0.3f, -0.1f, 0};
    // Covers 0.3 of the 0.42 m to the wall, leaving 0.12 for the next frame. Its touch of the
    // ground is then cleared from the record.
    Frames(1);
    walker.hits.clear();
    Frames(1); // into the wall: a touch on the side, and the ground below
    ASSERT_EQ(walker.hits.size(), 2u);
    const eng::ControllerHit& side = walker.hits[0];
    EXPECT_EQ(side.collider, &wall);
    EXPECT_EQ(side.controller, &c);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(side.point.x, 1.0f, SWEEP_SLACK);
    EXPECT_NEAR(side.moveDirection.Magnitude(), 1.0f, 1e-5f);
    // The step (0.3, -0.1) has length sqrt(0.1), about 0.316, so the direction's x is about 0.949.
    EXPECT_NEAR(side.moveDirection.x, 0.3f / std::sqrt(0.1f), 1e-5f);
    // The length is what was travelled up to the touch, not what was asked: 1 - 0.5 - 0.08 - 0.3 =
    // 0.12.
    EXPECT_NEAR(side.moveLength, 1.0f - RADIUS - c.skinWidth - 0.3f, 0.01f);
    EXPECT_EQ(walker.hits[1].collider->Name(), "ground");
    EXPECT_NEAR(walker.hits[1].normal.y, 1.0f, 1e-3f);
    // The hook read the same position as is seen after the frame, so hooks are called once the
    // walker has been placed.
    EXPECT_TRUE(Vector3::ExactlyEqual(positionInHook, Feet(c))); // the move was done
}

TEST_F(CharacterControllerTest, AMoveFromInsideItsOwnHookDoesNothing) {
    auto& c = ControllerAt({0, 0.5f, 0});
    auto& walker = c.Object().AddComponent<Walker>();
    walker.step = {0, -0.1f, 0};
    // Starts as something other than None, so the check below also proves that the hook ran and
    // its inner move returned.
    CollisionFlags nested = CollisionFlags::Below;
    walker.onHit = [&](const eng::ControllerHit&) { nested = c.Move({5, 0, 0}); };
    Frames(1);
    EXPECT_EQ(nested, CollisionFlags::None);
    EXPECT_LT(Feet(c).x, 0.01f);
}

TEST_F(CharacterControllerTest, RaysHitTheCapsuleAndADisabledOneIsGoneFromRaysAndMoves) {
    auto& c = ControllerAt({0, 0.5f, 0});
    EXPECT_EQ(HitName({0, 1, -5}), "walker");
    // The ray starts 5 m before the capsule's axis and meets its surface 0.5 m earlier, at 4.5.
    auto hit = physics.Raycast(eng::Ray({0, 1, -5}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - RADIUS, 1e-4f); // the capsule itself, not its skin

    c.SetEnabled(false);
    EXPECT_EQ(HitName({0, 1, -5}), "");
    const Vector3 before = Feet(c);
    EXPECT_EQ(c.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(Vector3::ExactlyEqual(Feet(c), before));

    // Another walker passes where the disabled one stands.
    auto& other = ControllerAt({-2, 0.5f, 0});
    // Asks for 4 m from x = -2, which leads through x = 0, where the disabled walker is.
    Walk(other, {0.1f, -0.05f, 0}, 40);
    EXPECT_GT(Feet(other).x, 1.5f);
}

TEST_F(CharacterControllerTest, ResizingChangesTheCapsuleAtOnce) {
    auto& c = ControllerAt({0, 0.5f, 0});
    c.SetHeight(1.2f);
    // The centre drops to half the new height, which keeps the capsule's bottom at the feet. Its
    // top is now near 1.28, between the two rays at 1.0 and 1.5.
    c.SetCenter({0, 0.6f, 0});
    EXPECT_EQ(HitName({0, 1.5f, -5}), "");
    EXPECT_EQ(HitName({0, 1.0f, -5}), "walker");
    c.SetRadius(1.0f); // a sphere now, about the centre
    // Aimed at the centre's height, where the sphere is widest: 5 - 1 = 4.
    auto hit = physics.Raycast(eng::Ray({0, Feet(c).y + 0.6f, -5}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
}

/// Counts the controllers that enter its object's trigger.
class Gate final : public eng::Behavior, public eng::ContactHooks {
public:
    int entered = 0;
    void OnTriggerEnter(eng::Collider& other) override {
        // The cast filters out other colliders, so the count is of controllers alone.
        entered += dynamic_cast<CharacterController*>(&other) ? 1 : 0;
    }
};

TEST_F(CharacterControllerTest, ItWalksThroughTriggersAndTheyHearItEnterWithoutABody) {
    // Makes a physics step as long as a frame, so that steps keep pace with the walker's updates.
    W().SetFixedDeltaTime(DT);
    auto& c = ControllerAt({0, 0.5f, 0});
    auto& volume = BoxAt({2, 1, 0}, "gate", {1, 2, 2});
    volume.isTrigger = true;
    auto& gate = volume.Object().AddComponent<Gate>();
    auto& walker = c.Object().AddComponent<Walker>();
    walker.step = {0.05f, -0.1f, 0};
    // Walks 2 m, to the middle of the volume that spans x = 1.5 to 2.5: the walker has entered and
    // not yet left.
    Frames(40);
    EXPECT_EQ(gate.entered, 1);
    EXPECT_GT(Feet(c).x, 1.9f);
    for (const eng::ControllerHit& hit : walker.hits)
        EXPECT_NE(hit.collider, &volume);
}

TEST_F(CharacterControllerTest, DynamicBodiesAreWalkedIntoAndPushedThroughTheHook) {
    auto& c = ControllerAt({0, 0.5f, 0});
    auto& crate = BoxAt({1.5f, 0.5f, 0}, "crate", {1, 1, 1});
    auto& body = crate.Object().AddComponent<eng::RigidBody>();
    body.mass = 1;
    auto& walker = c.Object().AddComponent<Walker>();
    walker.step = {0.05f, -0.1f, 0};
    walker.onHit = [&](const eng::ControllerHit& hit) {
        // The ground is reported to this hook as well and has no body, hence the check. The force
        // follows the walker's velocity and acts at the point of touch.
        if (eng::RigidBody* b = hit.collider->AttachedBody()) b->AddForceAtPosition(c.Velocity() * 20.0f, hit.point);
    };
    Frames(60);
    EXPECT_GT(crate.GetTransform().Position().x, 2.0f);
    // The crate's near face starts at x = 1, and an unmoved crate would hold the walker at 0.42;
    // getting past 0.6 shows that it gave way.
    EXPECT_GT(Feet(c).x, 0.6f);
}

} // namespace
