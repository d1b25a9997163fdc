#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using eng::CharacterJoint;
using eng::Quaternion;
using eng::RigidBody;
using eng::Vector3;

constexpr float STEP = 0.02f;
constexpr float TO_DEGREES = 180.0f / 3.14159265f;

class CharacterJointTest : public test::PhysicsFixture {
protected:
    CharacterJointTest() { W().SetFixedDeltaTime(STEP); }
    void Steps(int steps) { Frames(steps, STEP); }

    /// A body whose object stands at `origin`, with a box of `size` centred `offset` from it.
    RigidBody& Limb(std::string name, Vector3 origin, Vector3 offset, Vector3 size, bool kinematic = false) {
        auto& box = BoxAt(origin, std::move(name), size);
        box.center = offset;
        auto& body = box.Object().AddComponent<RigidBody>();
        body.isKinematic = kinematic;
        body.angularDrag = 2; // settles sooner
        return body;
    }
    /// A joint on `limb`'s object holding it to `to` at the object's origin.
    static CharacterJoint& Join(RigidBody& limb, RigidBody* to, Vector3 axis, Vector3 swingAxis) {
        auto& joint = limb.Object().AddComponent<CharacterJoint>();
        joint.connectedBody = to;
        joint.axis = axis;
        joint.swingAxis = swingAxis;
        return joint;
    }
    /// Degrees `limb` is turned about world `axis` against `parent` (their rest poses are alike).
    static float TurnAbout(const RigidBody& limb, const RigidBody& parent, Vector3 axis) {
        const Quaternion q = Quaternion::Inverse(parent.GetTransform().Rotation()) * limb.GetTransform().Rotation();
        const float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
        float degrees = 2.0f * std::atan2(along, q.w) * TO_DEGREES;
        if (degrees > 180.0f) degrees -= 360.0f;
        if (degrees < -180.0f) degrees += 360.0f;
        return degrees;
    }
};

// A bar hangs level from a fixed post, joined at its end; gravity turns it down against one of the limits.
TEST_F(CharacterJointTest, AHangingBarComesToRestAtTheLimitGravityPushesItAgainst) {
    struct Case {
        const char* name;
        Vector3 axis;
        Vector3 swingAxis;
        float along; // the bar runs from the joint along +x (1) or -x (-1)
        float low, high, swing1;
        float expected; // degrees about world z
    };
    const Vector3 x{1, 0, 0}, z{0, 0, 1};
    const Case cases[] = {
        {"twisting down to the low limit", z, x, 1, -30, 20, 10, -30},
        {"twisting up to the high limit", z, x, -1, -30, 20, 10, 20},
        {"swinging to the swing limit", x, z, 1, -5, 5, 25, -25},
        {"swing locked", x, z, 1, -5, 5, 0, 0},
        {"twist locked", z, x, 1, 0, 0, 30, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RigidBody& post = Limb("post", {0, 5, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
        RigidBody& bar = Limb("bar", {0, 5, 0}, {0.6f * k.along, 0, 0}, {1, 0.2f, 0.2f});
        CharacterJoint& joint = Join(bar, &post, k.axis, k.swingAxis);
        joint.lowTwistLimit = k.low;
        joint.highTwistLimit = k.high;
        joint.swing1Limit = k.swing1;
        joint.swing2Limit = 0;
        Steps(150);
        EXPECT_TRUE(joint.IsHolding());
        EXPECT_NEAR(TurnAbout(bar, post, z), k.expected, 3.0f);
        EXPECT_NEAR((bar.GetTransform().Position() - post.GetTransform().Position()).Magnitude(), 0.0f, 0.01f);
        W().DestroyImmediate(bar.Object());
        W().DestroyImmediate(post.Object());
    }
}

// Two limbs joined like a thigh and a shin fall onto the ground, kicked and spun: at no step does the knee bend
// past its limits by more than the solver's give.
TEST_F(CharacterJointTest, TwoFallingLimbsStayWithinTheirLimits) {
    BoxAt({0, -0.5f, 0}, "ground", {20, 1, 20});
    RigidBody& thigh = Limb("thigh", {0, 3, 0}, {0, -0.25f, 0}, {0.2f, 0.5f, 0.2f});
    RigidBody& shin = Limb("shin", {0, 2.5f, 0}, {0, -0.25f, 0}, {0.15f, 0.5f, 0.15f});
    thigh.angularDrag = shin.angularDrag = 0.05f;
    CharacterJoint& knee = Join(shin, &thigh, {1, 0, 0}, {0, 0, 1});
    knee.lowTwistLimit = -80;
    knee.highTwistLimit = 0;
    knee.swing1Limit = 0;
    knee.swing2Limit = 0;
    shin.AddForce({0, 0, 4}, eng::ForceMode::VelocityChange);
    thigh.AddTorque({3, 0, 0}, eng::ForceMode::VelocityChange);
    float worstTwist = 0, worstOff = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        const Quaternion q = Quaternion::Inverse(thigh.GetTransform().Rotation()) * shin.GetTransform().Rotation();
        float twist = 2.0f * std::atan2(q.x, q.w) * TO_DEGREES;
        twist = twist > 180 ? twist - 360 : (twist < -180 ? twist + 360 : twist);
        const float over = twist > 0 ? twist : (twist < -80 ? -80 - twist : 0.0f);
        worstTwist = over > worstTwist ? over : worstTwist;
        // Turns about the other axes are locked.
        const float off = 2.0f * std::asin(std::sqrt(q.y * q.y + q.z * q.z)) * TO_DEGREES;
        worstOff = off > worstOff ? off : worstOff;
    }
    EXPECT_LT(worstTwist, 5.0f);
    EXPECT_LT(worstOff, 5.0f);
    EXPECT_TRUE(knee.IsHolding());
    EXPECT_LT(shin.GetTransform().Position().y, 1.0f); // it fell
}

TEST_F(CharacterJointTest, WithoutItsBodiesAJointIsInert) {
    RigidBody& post = Limb("post", {0, 5, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    RigidBody& loose = Limb("loose", {2, 5, 0}, {0.6f, 0, 0}, {1, 0.2f, 0.2f});
    CharacterJoint& unconnected = Join(loose, nullptr, {0, 0, 1}, {1, 0, 0});
    auto& bodiless = BoxAt({4, 5, 0}, "bodiless").Object().AddComponent<CharacterJoint>();
    bodiless.connectedBody = &post;
    Steps(25);
    EXPECT_FALSE(unconnected.IsHolding());
    EXPECT_FALSE(bodiless.IsHolding());
    EXPECT_LT(loose.GetTransform().Position().y, 4.0f); // falls freely
}

TEST_F(CharacterJointTest, AJointLetsGoWhenABodyGoesAndHoldsAgainWhenItIsBack) {
    RigidBody& post = Limb("post", {0, 5, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    RigidBody& bar = Limb("bar", {0, 5, 0}, {0.6f, 0, 0}, {1, 0.2f, 0.2f});
    CharacterJoint& joint = Join(bar, &post, {0, 0, 1}, {1, 0, 0});
    Steps(5);
    ASSERT_TRUE(joint.IsHolding());

    post.Object().SetActive(false);
    Steps(5);
    EXPECT_FALSE(joint.IsHolding());
    post.Object().SetActive(true);
    bar.GetTransform().SetPositionAndRotation({0, 5, 0}, Quaternion::identity);
    Steps(5);
    EXPECT_TRUE(joint.IsHolding());

    // The connected body destroyed mid-run, then the joint's own: no dangling constraint is stepped.
    W().Destroy(post.Object());
    Steps(10);
    EXPECT_FALSE(joint.IsHolding());
    EXPECT_LT(bar.GetTransform().Position().y, 4.9f);
    RigidBody& second = Limb("second", {0, 5, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    joint.connectedBody = &second;
    Steps(2);
    EXPECT_TRUE(joint.IsHolding());
    W().Destroy(bar.Object());
    Steps(5);
    W().Destroy(second.Object());
    Steps(5);
    EXPECT_EQ(physics.SimulatedBodyCount(), 0u);
}

} // namespace
