/*
 * Tests how rigid bodies move under pushes, gravity, drag and contact, and how their state follows
 * changes to the object, its transform and the kinematic switch. A test sets a body up, runs a
 * number of frames that each hold one fixed step, and then reads position and velocity back.
 * Pushes take effect in the step and not in the call, so the velocity is read after Steps.
 * Expected values are worked out from the step length, so they depend on there being just one step
 * per frame.
 */
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::ForceMode;
using eng::RigidBody;
using eng::Vector3;

constexpr float STEP = 0.02f;

class RigidBodyTest : public test::PhysicsFixture {
protected:
    // The fixed step is made equal to the frame time that Steps passes, so n frames advance the
    // simulation by n * 0.02 s.
    RigidBodyTest() { W().SetFixedDeltaTime(STEP); }

    /// Frames of one fixed step each.
    void Steps(int steps) { Frames(steps, STEP); }

    /// A 1 m box with a dynamic body at `position`.
    RigidBody& BodyAt(Vector3 position, std::string name = "body", float mass = 1.0f) {
        auto& box = BoxAt(position, std::move(name));
        auto& body = box.Object().AddComponent<RigidBody>();
        body.mass = mass;
        return body;
    }
    static Vector3 At(const RigidBody& b) { return b.GetTransform().Position(); }
};

TEST_F(RigidBodyTest, EachForceModeChangesTheVelocityByItsRuleInOneStep) {
    struct Case {
        ForceMode mode;
        const char* name;
        float velocityChange; // of a push of 10 on a body of 2 kg over one step of 0.02 s
    };
    // In numbers: the force gives 10 * 0.02 / 2 = 0.1 m/s, the acceleration 0.2, the impulse 5 and
    // the velocity change 10. The mass of 2 counts only in the first and third.
    const Case cases[] = {
        {ForceMode::Force, "force", 10 * STEP / 2},
        {ForceMode::Acceleration, "acceleration", 10 * STEP},
        {ForceMode::Impulse, "impulse", 10.0f / 2},
        {ForceMode::VelocityChange, "velocity change", 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RigidBody& body = BodyAt({0, 10, 0}, k.name, 2.0f);
        body.useGravity = false;
        body.AddForce({10, 0, 0}, k.mode);
        EXPECT_TRUE(Vector3::ExactlyEqual(body.Velocity(), Vector3::zero)); // not before the step
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, k.velocityChange, 1e-5f);
        // The step moves the body with the velocity it has just worked out, so the first step
        // already covers velocity * 0.02: 0.2 m for the change of 10.
        EXPECT_NEAR(At(body).x, k.velocityChange * STEP, 1e-5f);
        Steps(1); // a push lasts one step
        EXPECT_NEAR(body.Velocity().x, k.velocityChange, 1e-5f);
        // The next case puts its body in the same place, where a leftover one would collide with
        // it.
        W().DestroyImmediate(body.Object());
    }
}

TEST_F(RigidBodyTest, APushOffTheCentreTurnsTheBodyAndAKinematicBodyTakesNoPush) {
    RigidBody& body = BodyAt({0, 10, 0});
    body.useGravity = false;
    body.AddForceAtPosition({0, 0, 10}, At(body) + Vector3{0.5f, 0, 0}, ForceMode::Impulse);
    RigidBody& still = BodyAt({5, 10, 0}, "kinematic");
    still.isKinematic = true;
    still.AddForce({10, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(body.Velocity().z, 10.0f, 1e-4f);
    EXPECT_LT(body.AngularVelocity().y, -1.0f); // r × F = (0.5, 0, 0) × (0, 0, 10) points down
    EXPECT_TRUE(Vector3::ExactlyEqual(At(still), {5, 10, 0}));
    EXPECT_TRUE(Vector3::ExactlyEqual(still.Velocity(), Vector3::zero));
}

TEST_F(RigidBodyTest, AnExplosionPushesAwayLessWithDistanceAndNothingPastItsRadius) {
    RigidBody& near = BodyAt({2, 10, 0}, "near");
    RigidBody& far = BodyAt({0, 10, 5}, "far");
    near.useGravity = far.useGravity = false;
    for (RigidBody* b : {&near, &far})
        b->AddExplosionForce(10, {0, 10, 0}, 4, 0, ForceMode::VelocityChange);
    Steps(1);
    // The push falls off in a straight line with the distance to the body: at 2 of 4 m half is
    // left, 5 m/s. The other body is 5 m away, past the radius, and gets nothing at all.
    EXPECT_NEAR(near.Velocity().x, 10 * (1 - 2.0f / 4), 1e-4f);
    EXPECT_NEAR(near.Velocity().y, 0.0f, 1e-5f);
    EXPECT_TRUE(Vector3::ExactlyEqual(far.Velocity(), Vector3::zero));
}

TEST_F(RigidBodyTest, DragGravityAndFrozenAxesShapeTheMotion) {
    RigidBody& dragged = BodyAt({0, 10, 0}, "dragged");
    dragged.useGravity = false;
    dragged.drag = 5;
    dragged.SetVelocity({10, 0, 0});
    RigidBody& falling = BodyAt({5, 10, 0}, "falling");
    Steps(1);
    // Drag divides the velocity by 1 + drag * step: 10 / 1.1 = 9.0909. The tolerance is tight
    // enough to tell this from 10 * (1 - 0.1) = 9 and from 10 * exp(-0.1) = 9.048.
    EXPECT_NEAR(dragged.Velocity().x, 10.0f / (1 + 5 * STEP), 1e-4f);
    EXPECT_NEAR(falling.Velocity().y, -9.81f * STEP, 1e-5f);
    physics.SetGravity({0, -20, 0});
    Steps(1);
    // The speed of the first step, 0.1962, is kept and the new gravity adds 20 * 0.02 = 0.4, so a
    // change of gravity works on bodies already moving.
    EXPECT_NEAR(falling.Velocity().y, -9.81f * STEP - 20 * STEP, 1e-4f);

    RigidBody& frozen = BodyAt({10, 10, 0}, "frozen");
    frozen.constraints =
        eng::FREEZE_POSITION_Y | eng::FREEZE_ROTATION_X | eng::FREEZE_ROTATION_Y | eng::FREEZE_ROTATION_Z;
    // The arm and the impulse give (0.5, 0.5, 0) × (5, 0, 5) = (2.5, -2.5, -2.5), a turning push
    // about all three axes, so each frozen rotation is put to the test.
    frozen.AddForceAtPosition({5, 0, 5}, At(frozen) + Vector3{0.5f, 0.5f, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(At(frozen).y, 10.0f, 1e-5f);
    // The impulse of 5 on 1 kg gives 5 m/s, about 1 m in the ten steps: the axes that are not
    // frozen stay free.
    EXPECT_GT(At(frozen).x, 10.5f);
    EXPECT_NEAR(eng::Quaternion::Angle(frozen.GetTransform().Rotation(), eng::Quaternion::identity), 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, ASwitchToDynamicFallsOntoTheGroundAndBackToKinematicStops) {
    // The ground's upper face is at y = 0, so a 1 m box at rest on it has its centre at 0.5.
    BoxAt({0, -0.5f, 0}, "ground", {20, 1, 20});
    RigidBody& body = BodyAt({0, 2, 0});
    body.isKinematic = true;
    Steps(25);
    EXPECT_TRUE(Vector3::ExactlyEqual(At(body), {0, 2, 0}));
    body.GetTransform().SetPosition({0, 3, 0}); // scripts move a kinematic body
    Steps(1);
    EXPECT_TRUE(Vector3::ExactlyEqual(At(body), {0, 3, 0}));

    // Let go, it must meet the ground: a body switched without going into the world afresh keeps the filter of a
    // kinematic one, which static colliders do not stop.
    body.SetKinematic(false);
    // The drop of 2.5 m takes about 0.7 s; 150 steps are 3 s, which leaves time to settle.
    Steps(150);
    EXPECT_NEAR(At(body).y, 0.5f, 0.05f);
    EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 0.05f);

    // The upward speed is there to be lost: kept through the switch, 5 m/s over five steps would
    // lift the body by 0.5 m.
    body.SetVelocity({0, 5, 0});
    body.SetKinematic(true);
    Steps(5);
    EXPECT_NEAR(At(body).y, 0.5f, 0.05f);
    EXPECT_TRUE(Vector3::ExactlyEqual(body.Velocity(), Vector3::zero));
}

TEST_F(RigidBodyTest, ABodyAtRestFallsAsleepAndAPushWakesIt) {
    BoxAt({0, -0.5f, 0}, "ground", {20, 1, 20});
    RigidBody& body = BodyAt({0, 0.6f, 0});
    // The body starts 0.1 m above its resting height and has 4 s to land and fall asleep.
    Steps(200);
    EXPECT_TRUE(body.IsSleeping());
    body.AddForce({0, 3, 0}, ForceMode::VelocityChange);
    // The push wakes the body at once, although its velocity changes only in the next step.
    EXPECT_FALSE(body.IsSleeping());
    Steps(1);
    EXPECT_FALSE(body.IsSleeping());
    // One step at nearly 3 m/s lifts the body by about 0.056 m from its rest near 0.5.
    EXPECT_GT(At(body).y, 0.52f);
    // Put to sleep in mid-air, the body must hang there, untouched by gravity. The later fall also
    // shows that its upward speed is gone: with about 2.8 m/s left it would still be above this
    // height after ten steps.
    body.Sleep();
    Steps(1);
    EXPECT_TRUE(body.IsSleeping());
    const Vector3 asleep = At(body);
    Steps(10);
    EXPECT_TRUE(Vector3::ExactlyEqual(At(body), asleep));
    body.WakeUp();
    Steps(10);
    EXPECT_LT(At(body).y, asleep.y); // falls back
}

TEST_F(RigidBodyTest, WritingTheTransformOfADynamicBodyMovesIt) {
    RigidBody& body = BodyAt({0, 10, 0});
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    Steps(1);
    // Written between two steps, the position replaces the one the simulation holds, and the
    // velocity is kept. The next step then goes from x = 0 to 0.02; without the write taking hold,
    // x would be 0.04 and y still 10.
    body.GetTransform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(At(body).x, STEP, 1e-5f);
    EXPECT_NEAR(At(body).y, 20.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, ABodyBelowABodyIsWrittenAfterItsParent) {
    RigidBody& parent = BodyAt({0, 5, 0}, "parent");
    RigidBody& child = BodyAt({3, 7, 0}, "child");
    child.GetTransform().SetParent(&parent.GetTransform());
    // Ten steps of free fall add up to 9.81 * 0.02² * 55 = 0.216 m, which brings the parent to
    // about 4.78.
    Steps(10);
    // Both fall freely: had the child been written before its parent, the parent's move would carry it further.
    EXPECT_LT(At(parent).y, 4.9f);
    EXPECT_NEAR(At(child).y - At(parent).y, 2.0f, 1e-4f);
    EXPECT_NEAR(At(child).x - At(parent).x, 3.0f, 1e-4f);
}

TEST_F(RigidBodyTest, BodiesOnTheIgnoreRaycastLayerAreLeftOutOfDefaultQueries) {
    RigidBody& body = BodyAt({0, 0, 5});
    body.isKinematic = true;
    body.Object().SetLayer(eng::World::IGNORE_RAYCAST_LAYER);
    EXPECT_EQ(HitName({0, 0, 0}), "");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, eng::ALL_LAYERS), "body");
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}));
    auto swept = physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100, eng::ALL_LAYERS);
    ASSERT_TRUE(swept);
    // The sphere's centre stops at 5 - 0.5 - 0.2 = 4.3: the box's near face less the radius of the
    // sphere.
    EXPECT_NEAR(swept->distance, 4.3f, 0.002f);
    EXPECT_NEAR(swept->normal.z, -1.0f, 1e-3f);
}

TEST_F(RigidBodyTest, BodiesComeAndGoWithTheirObjects) {
    BoxAt({0, -0.5f, 0}, "ground", {20, 1, 20});
    RigidBody& body = BodyAt({0, 3, 0});
    Steps(5);
    // The static ground is not counted, only the body.
    EXPECT_EQ(physics.SimulatedBodyCount(), 1u);
    body.Object().SetActive(false);
    // Taken once the object is off, to show that the body holds still while inactive and falls on
    // from there when it is back.
    const Vector3 off = At(body);
    Steps(5);
    EXPECT_EQ(physics.SimulatedBodyCount(), 0u);
    EXPECT_TRUE(Vector3::ExactlyEqual(At(body), off));
    body.Object().SetActive(true);
    Steps(5);
    EXPECT_LT(At(body).y, off.y);
    W().Destroy(body.Object());
    Steps(2);
    EXPECT_EQ(physics.SimulatedBodyCount(), 0u);
}

} // namespace
