/*
 * Checks the animator's inverse kinematics passes, in which a callback sets goals for feet, hands
 * and gaze that are applied on top of the animated pose. Each test registers a handler on
 * `ikPass`, steps the world and compares the bones, or the goals and layers seen by the handler,
 * with the expected result. Handlers share local variables with their test, so a test changes the
 * goals simply by assigning before the next step.
 */
#include "engine/anim/Animator.h"

#include "engine/core/World.h"
#include "tests/engine/anim/AnimFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using animtest::Hold;
using eng::AvatarIKGoal;
using eng::HumanBone;
using eng::Quaternion;
using eng::Vector3;

/// A controller that holds the rest pose (knees a touch bent) on layer 0, with an IK pass, and an empty second
/// layer with its own pass when `twoLayers`.
std::shared_ptr<eng::AnimatorController> Standing(bool twoLayers = false) {
    eng::ControllerRecord r;
    eng::ControllerRecord::Layer base;
    base.name = "Base";
    base.ikPass = true;
    base.states = {animtest::StateOf("Stand", animtest::MakeClip("Stand", 1.0f, true,
                                                                 {{HumanBone::LeftLowerLeg, {{0.0f, {5, 0, 0}}}},
                                                                  {HumanBone::RightLowerLeg, {{0.0f, {5, 0, 0}}}}}))};
    r.layers = {base};
    if (twoLayers) {
        eng::ControllerRecord::Layer upper;
        upper.name = "Upper";
        upper.ikPass = true;
        // Above zero, as a layer without weight would get no pass; the last test sets it to 0 to
        // show that.
        upper.weight = 0.5f;
        upper.states = {animtest::StateOf("Nothing", Hold("Nothing", 1.0f, HumanBone::Head, {}))};
        r.layers.push_back(upper);
    }
    return animtest::MakeController(r);
}

class AnimatorIKTest : public animtest::AnimFixture {
protected:
    // Compares each axis on its own, so the tolerance is per coordinate and a failure shows which
    // axis is off.
    static void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what) {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
        EXPECT_NEAR(got.z, want.z, tolerance) << what;
    }
};

TEST_F(AnimatorIKTest, AFootGoalOnARaisedPointPlantsTheFootThereTiltedToTheSlope) {
    // The model turned and away from the origin, so nothing works only in its own frame.
    eng::Animator& a = Model(Standing(), "Walker", {3, 0, -2});
    a.GetTransform().SetRotation(Quaternion::Euler(0, 40, 0));
    // A step with no handler yet records the plain animated pose. The clip holds still, so later
    // frames start from this same pose and can be compared with it.
    W().Step(1.0f / 60.0f);
    eng::Transform* foot = a.GetBoneTransform(HumanBone::LeftFoot);
    eng::Transform* knee = a.GetBoneTransform(HumanBone::LeftLowerLeg);
    eng::Transform* hip = a.GetBoneTransform(HumanBone::LeftUpperLeg);
    const Vector3 animated = foot->Position();
    const Quaternion animatedRotation = foot->Rotation();
    const Vector3 otherFoot = a.GetBoneTransform(HumanBone::RightFoot)->Position();
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftFoot), animated) << "outside a pass: where the animation put it";

    // A slope rising 15 degrees towards the model's front: the ground under the left foot is 0.25 higher.
    const Quaternion slope = Quaternion::AngleAxis(-15.0f, a.GetTransform().Right());
    // The handler reads this by reference, so the later change to 0.5 takes effect in the next
    // pass.
    float weight = 1.0f;
    std::vector<int> layers;
    Vector3 goal;
    a.ikPass.Add([&](int layer) {
        layers.push_back(layer);
        // Inside the pass this reads the foot as animated, not as the last pass left it. The goal
        // therefore stays 0.25 above the animation in each frame instead of climbing by 0.25 a
        // step.
        goal = a.GetIKPosition(AvatarIKGoal::LeftFoot) + Vector3{0, 0.25f, 0};
        a.SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        a.SetIKPositionWeight(AvatarIKGoal::LeftFoot, weight);
        // The slope stands on the left of the product, so it tilts the animated foot about a world
        // axis and keeps the way the foot points.
        a.SetIKRotation(AvatarIKGoal::LeftFoot, slope * a.GetIKRotation(AvatarIKGoal::LeftFoot));
        a.SetIKRotationWeight(AvatarIKGoal::LeftFoot, weight);
    });
    W().Step(1.0f / 60.0f);
    ASSERT_EQ(layers, std::vector<int>{0});
    ExpectNear(foot->Position(), animated + Vector3{0, 0.25f, 0}, 1e-4f, "the foot on the raised point");
    EXPECT_LT(Quaternion::Angle(foot->Rotation(), slope * animatedRotation), 0.05f) << "tilted to the slope";
    ExpectNear(a.GetBoneTransform(HumanBone::RightFoot)->Position(), otherFoot, 1e-5f, "the other foot stays");
    // Raising the foot shortens the distance to the hip, so the knee has to give way. The check is
    // made along the model's own forward, as the model is turned by 40 degrees.
    const Vector3 forward = a.GetTransform().Forward();
    EXPECT_GT(Vector3::Dot(knee->Position() - hip->Position(), forward), 0.05f) << "the knee bends forwards";

    weight = 0.5f;
    // The goal is unchanged at 0.25 above the animation, so weight 0.5 should lift the foot by
    // 0.125.
    W().Step(1.0f / 60.0f);
    ExpectNear(foot->Position(), animated + Vector3{0, 0.125f, 0}, 1e-4f, "half the weight, half the way");
}

// An offset of (1, 0, 1) lies 45 degrees to the right, so half the weight should turn the head
// 22.5. The offset (1, 0, -1) lies at 135 degrees, and a clamp of 0.5 stops the head at 90. A
// clamp of 1 leaves it no room to turn at all.
TEST_F(AnimatorIKTest, TheHeadTurnsTowardsTheLookAtPointWithinItsClamp) {
    eng::Animator& a = Model(Standing());
    eng::Transform* head = a.GetBoneTransform(HumanBone::Head);
    struct Case {
        const char* what;
        Vector3 offset; // from the head
        float weight;
        float clamp;
        float degrees; // from straight ahead, after the pass
    };
    // The handler is added once and reads the case through this variable, which the loop fills
    // before each step.
    Case current{};
    a.ikPass.Add([&](int) {
        a.SetLookAtPosition(head->Position() + current.offset);
        a.SetLookAtWeight(current.weight, 0.0f, 1.0f, 0.0f, current.clamp);
    });
    for (const Case& c : {Case{"ahead and to the right", {1, 0, 1}, 1.0f, 0.5f, 45.0f},
                          Case{"half the weight", {1, 0, 1}, 0.5f, 0.5f, 22.5f},
                          Case{"behind, clamped at 90 degrees", {1, 0, -1}, 1.0f, 0.5f, 90.0f},
                          Case{"clamp 1 holds the head", {1, 0, 1}, 1.0f, 1.0f, 0.0f},
                          Case{"no weight", {1, 0, 1}, 0.0f, 0.5f, 0.0f}}) {
        current = c;
        W().Step(1.0f / 60.0f);
        // The model is not turned, so world forward is straight ahead for it.
        const float turned = Vector3::Angle(head->Forward(), Vector3::forward);
        EXPECT_NEAR(turned, c.degrees, 0.1f) << c.what;
        // The angle has no sign, so a turn to the wrong side would pass the check above. Where no
        // turn is expected there is no side to check.
        if (c.degrees > 0.0f) {
            EXPECT_GT(head->Forward().x, 0.0f) << c.what << ": towards the right";
        }
    }
}

TEST_F(AnimatorIKTest, OnePassPerLayerThatAsksAndGoalsLastOnlyForTheirPass) {
    eng::Animator& a = Model(Standing(true));
    std::vector<int> layers;
    std::vector<float> weightsAtStart;
    a.ikPass.Add([&](int layer) {
        layers.push_back(layer);
        // Read before the handler sets it, so this is the weight the pass began with. If goals
        // carried over, the second layer's pass would see the 1 set in the first.
        weightsAtStart.push_back(a.GetIKPositionWeight(AvatarIKGoal::RightHand));
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    });
    W().Step(1.0f / 60.0f);
    EXPECT_EQ(layers, (std::vector<int>{0, 1}));
    EXPECT_EQ(weightsAtStart, (std::vector<float>{0.0f, 0.0f})) << "every pass starts unset";
    // No pass is running here, so the value is dropped and reads back as 0.
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f) << "outside a pass, goals do nothing";

    a.SetLayerWeight(1, 0.0f);
    // Forgets the passes of the first step, so the list holds just those made after the weight
    // changed.
    layers.clear();
    W().Step(1.0f / 60.0f);
    EXPECT_EQ(layers, std::vector<int>{0}) << "a layer without weight has no pass";
}

} // namespace
