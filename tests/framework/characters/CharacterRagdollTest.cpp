/*
 * Follows a humanoid's ragdoll through its whole cycle: bodies, joints and colliders are put on
 * the bones, the body falls and comes to rest, and the character gets up and blends back into its
 * standing pose. The state goes from Normal to Ragdoll, then to Recover and back to Normal, and
 * the ragdoll, the animator, the capsule and the model's parent change along with it. The bones
 * are built in the first frame, so a test has to step once before it can use them. Steps are 0.02
 * s long. The last test needs no world and reads component numbers through the scene parser.
 */
#include "tests/framework/characters/RagdollFixture.h"
#include "tests/support/ParamName.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::HumanBone;
using eng::Quaternion;
using eng::Vector3;
using Tavrin::Characters::CharacterRagdoll;
using Bone = CharacterRagdoll::Bone;
using State = CharacterRagdoll::State;
using ColliderType = CharacterRagdoll::ColliderType;

class CharacterRagdollTest : public test::RagdollFixture {};

TEST_F(CharacterRagdollTest, BuildsElevenKinematicBodiesAndTenLimitedJointsOnTheHumanoidsBones) {
    struct Row {
        Bone bone;
        HumanBone human;
        Bone parent;
        float mass;
        ColliderType collider;
        // Lowest and highest twist and the first swing limit, as angles. The second swing limit is
        // 0 for all the joints, so it has no column.
        float low, high, swing;
    };
    // The masses add up to 80: 8 for the hips, 12 for each leg, 16 for the spine, 12 for each arm
    // and 8 for the head. A twist range that ends at 0, as at knees and elbows, lets the joint
    // bend one way only. A parent stands above its children in the table.
    const Row rows[] = {
        {Bone::Root, HumanBone::Hips, Bone::Character, 8, ColliderType::Box, 0, 0, 0},
        {Bone::L_Hip, HumanBone::LeftUpperLeg, Bone::Root, 8, ColliderType::Capsule, -20, 70, 30},
        {Bone::L_Knee, HumanBone::LeftLowerLeg, Bone::L_Hip, 4, ColliderType::Capsule, -80, 0, 0},
        {Bone::R_Hip, HumanBone::RightUpperLeg, Bone::Root, 8, ColliderType::Capsule, -20, 70, 30},
        {Bone::R_Knee, HumanBone::RightLowerLeg, Bone::R_Hip, 4, ColliderType::Capsule, -80, 0, 0},
        {Bone::Spine, HumanBone::Spine, Bone::Root, 16, ColliderType::Box, -20, 20, 10},
        {Bone::L_Arm, HumanBone::LeftUpperArm, Bone::Spine, 6, ColliderType::Capsule, -70, 10, 50},
        {Bone::L_Elbow, HumanBone::LeftLowerArm, Bone::L_Arm, 6, ColliderType::Capsule, -90, 0, 0},
        {Bone::R_Arm, HumanBone::RightUpperArm, Bone::Spine, 6, ColliderType::Capsule, -70, 10, 50},
        {Bone::R_Elbow, HumanBone::RightLowerArm, Bone::R_Arm, 6, ColliderType::Capsule, -90, 0, 0},
        {Bone::Head, HumanBone::Head, Bone::Spine, 8, ColliderType::Sphere, -20, 10, 0},
    };
    Zombie z = MakeZombie("Zombie", {0, 0, 0});
    Frames(1, STEP);
    ASSERT_TRUE(z.ragdoll->IsInitialized()) << "built by the first frame, once the skeleton is there";
    // A lambda, because the same state must hold after the first build and after a rebuild. A
    // failed ASSERT inside it leaves the lambda and not the test.
    const auto check = [&] {
        float total = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(eng::HumanBoneName(row.human)));
            const CharacterRagdoll::BoneData& b = z.ragdoll->GetBone(row.bone);
            ASSERT_EQ(b.anchor.Get(), z.humanoid->Bone(row.human));
            const eng::SceneObject& object = b.anchor->Object();
            EXPECT_EQ(b.name, eng::HumanBoneName(row.human));
            EXPECT_EQ(b.parent, row.parent);
            // This layer is what keeps default raycasts from hitting the bones, which a later test
            // relies on.
            EXPECT_EQ(object.Layer(), eng::World::IGNORE_RAYCAST_LAYER);
            ASSERT_EQ(b.rigidbody.Get(), object.GetComponent<eng::RigidBody>());
            // Until the character falls, the bodies are kinematic and their colliders off, so
            // physics neither moves the bones nor lets them collide. Falling reverses both.
            EXPECT_TRUE(b.rigidbody->isKinematic);
            EXPECT_FLOAT_EQ(b.rigidbody->mass, row.mass);
            total += b.rigidbody->mass;
            ASSERT_EQ(b.collider.Get(), object.GetComponent<eng::Collider>());
            EXPECT_FALSE(b.collider->Enabled());
            EXPECT_EQ(b.colliderType, row.collider);
            // The recorded type and the component on the bone are set separately, so both are
            // compared with the table.
            const bool rightType = row.collider == ColliderType::Box ? !!dynamic_cast<eng::BoxCollider*>(&*b.collider)
                                   : row.collider == ColliderType::Capsule
                                       ? !!dynamic_cast<eng::CapsuleCollider*>(&*b.collider)
                                       : !!dynamic_cast<eng::SphereCollider*>(&*b.collider);
            EXPECT_TRUE(rightType);
            // The hips are the root of the chain and have no body above them to be joined to.
            if (row.bone == Bone::Root) {
                EXPECT_FALSE(b.joint);
                continue;
            }
            ASSERT_TRUE(b.joint);
            const eng::CharacterJoint& j = *b.joint;
            EXPECT_EQ(j.connectedBody.Get(), z.ragdoll->GetBone(row.parent).rigidbody.Get());
            EXPECT_EQ(j.lowTwistLimit, row.low);
            EXPECT_EQ(j.highTwistLimit, row.high);
            EXPECT_EQ(j.swing1Limit, row.swing);
            EXPECT_EQ(j.swing2Limit, 0.0f);
            EXPECT_TRUE(Vector3::ExactlyEqual(j.anchor, Vector3::zero));
            // Exact comparison works because a snapped axis has components of 0, 1 or -1 only, so
            // neither the length nor the dot product picks up a rounding error.
            EXPECT_EQ(j.axis.SqrMagnitude(), 1.0f) << "snapped to a unit axis";
            EXPECT_EQ(j.swingAxis.SqrMagnitude(), 1.0f);
            EXPECT_EQ(Vector3::Dot(j.axis, j.swingAxis), 0.0f);
        }
        EXPECT_FLOAT_EQ(total, 80.0f);
        // The loop looks at one component of each kind per bone and would miss duplicates; the
        // totals over the whole model find them. There is one joint fewer than bodies because the
        // hips have none.
        EXPECT_EQ(z.model->GetComponentsInChildren<eng::RigidBody>().size(), 11u);
        EXPECT_EQ(z.model->GetComponentsInChildren<eng::CharacterJoint>().size(), 10u);
        EXPECT_EQ(z.model->GetComponentsInChildren<eng::Collider>().size(), 11u);
    };
    check();
    // Children are listed in the order of the table: both arms, then the head.
    const std::vector<Bone> spineChildren = z.ragdoll->GetBone(Bone::Spine).children;
    EXPECT_EQ(spineChildren, (std::vector<Bone>{Bone::L_Arm, Bone::R_Arm, Bone::Head}));
    EXPECT_EQ(z.ragdoll->GetBone(Bone::Root).children, (std::vector<Bone>{Bone::L_Hip, Bone::R_Hip, Bone::Spine}));
    EXPECT_EQ(z.ragdoll->GetBone(Bone::L_Hip).children, (std::vector<Bone>{Bone::L_Knee}));
    EXPECT_TRUE(z.ragdoll->GetBone(Bone::L_Knee).children.empty());

    // Built again (or copied with its bodies), a bone keeps one body, one collider and one joint.
    ASSERT_TRUE(z.ragdoll->Initialize(true));
    SCOPED_TRACE("rebuilt");
    check();
}

// The shapes follow the skeleton of a 1.8 m humanoid: hips at 0.99, spine at 1.116, shoulders 0.45 apart at
// 1.467, knees at 0.513, the head bone at 1.584.
TEST_F(CharacterRagdollTest, CollidersAreSizedFromTheBones) {
    Zombie z = MakeZombie("Zombie", {0, 0, 0});
    Frames(1, STEP);
    // A cast to a reference throws when the collider has another type, so a wrong shape fails the
    // test here instead of giving a null pointer.
    const auto& thigh = dynamic_cast<const eng::CapsuleCollider&>(*z.ragdoll->GetBone(Bone::L_Hip).collider);
    EXPECT_EQ(thigh.direction, 1);
    // The hip is at 0.52 and the knee at 0.285 of the body's height: 0.235 * 1.8 gives 0.423 m,
    // and so a radius of about 0.127 m. The centre lies half the height below the hip, so the
    // capsule hangs from its bone.
    EXPECT_NEAR(thigh.height, (0.52f - 0.285f) * 1.8f, 1e-5f) << "from the hip to the knee";
    EXPECT_NEAR(thigh.center.y, -thigh.height / 2, 1e-5f);
    EXPECT_NEAR(thigh.radius, 0.3f * thigh.height, 1e-5f);
    // The shin has no bone below it in the table: it reaches the bottom of what hangs from it, the foot.
    const auto& shin = dynamic_cast<const eng::CapsuleCollider&>(*z.ragdoll->GetBone(Bone::L_Knee).collider);
    // The foot's height in the shin's own space, which is negative because the foot is below the
    // knee. The capsule starts at the knee and must reach lower than that.
    const float foot = z.Bone(Bone::L_Knee).InverseTransformPoint(z.humanoid->Bone(HumanBone::LeftFoot)->Position()).y;
    EXPECT_LT(-shin.height, foot);
    EXPECT_NEAR(shin.radius, 0.25f * shin.height, 1e-5f);
    const auto& rightForearm = dynamic_cast<const eng::CapsuleCollider&>(*z.ragdoll->GetBone(Bone::R_Elbow).collider);
    EXPECT_NEAR(rightForearm.radius, 0.2f * rightForearm.height, 1e-5f);

    // Hips and spine share one box cut at the spine: the hips keep what is below, the spine what is above.
    const auto& hips = dynamic_cast<const eng::BoxCollider&>(*z.ragdoll->GetBone(Bone::Root).collider);
    const auto& spine = dynamic_cast<const eng::BoxCollider&>(*z.ragdoll->GetBone(Bone::Spine).collider);
    // The cut is 1.116 - 0.99 = 0.126 m above the hips. The top of the lower box and the bottom of
    // the upper one must both lie there, or the two would overlap or leave a gap.
    const float spineAt = z.Bone(Bone::Spine).Position().y - z.Hips().y;
    EXPECT_NEAR(hips.center.y + hips.size.y / 2, spineAt, 1e-5f);
    EXPECT_NEAR(spine.center.y - spine.size.y / 2, 0.0f, 1e-5f);
    // The upper box ends at the shoulders, 1.467 - 1.116 = 0.351 m above the spine bone.
    EXPECT_NEAR(spine.center.y + spine.size.y / 2, z.Bone(Bone::L_Arm).Position().y - z.Bone(Bone::Spine).Position().y,
                1e-5f);
    EXPECT_NEAR(hips.size.x, 0.45f, 1e-5f) << "from shoulder to shoulder";
    // From hips to shoulders it is 0.295 * 1.8 = 0.531 m, more than the 0.45 m of width, so the
    // depth is half of that, about 0.266 m.
    EXPECT_NEAR(hips.size.z, (0.815f - 0.52f) * 1.8f * 0.5f, 1e-5f) << "half the largest size, hips to shoulders";
    EXPECT_NEAR(spine.size.z, hips.size.z, 1e-6f);

    const auto& head = dynamic_cast<const eng::SphereCollider&>(*z.ragdoll->GetBone(Bone::Head).collider);
    // A quarter of the shoulder width is about 0.113 m. With its centre one radius above the bone,
    // the sphere touches the bone's origin from above.
    EXPECT_NEAR(head.radius, 0.25f * 0.45f, 1e-5f);
    EXPECT_TRUE(Vector3::ExactlyEqual(head.center, {0, head.radius, 0})) << "away from the hips";
}

// With the hips held still and no gravity, a lower limb kicked one way bends at its joint and kicked the other way
// stays straight: knees bend backwards, elbows forwards.
TEST_F(CharacterRagdollTest, KneesBendBackwardsAndElbowsForwards) {
    struct Case {
        const char* name;
        Bone limb;
        float kick; // metres per second along the character's forward
        bool bends; // the limb ends up turned more than 45 degrees against the bone above it
    };
    const Case cases[] = {
        {"a shin kicked back", Bone::L_Knee, -4, true},
        {"a shin kicked forward", Bone::R_Knee, 4, false},
        {"a forearm kicked forward", Bone::L_Elbow, 4, true},
        {"a forearm kicked back", Bone::R_Elbow, -4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 3 m the limbs cannot touch the ground. The yaw makes the character's forward differ
        // from the world's, so joint axes taken from world directions would show up as a wrong
        // bend.
        Zombie z = MakeZombie("Zombie", {0, 3, 0}, Quaternion::Euler(0, 90, 0));
        Frames(1, STEP);
        z.character->SetRagdoll(true, false);
        for (const auto& b : z.ragdoll->Bones())
            b.rigidbody->useGravity = false;
        // This must follow SetRagdoll, which makes all the bodies dynamic. With the hips held, the
        // kick turns the limb at its joint instead of carrying the whole body away.
        z.Body(Bone::Root).SetKinematic(true);
        // A velocity change ignores the mass, so shin and forearm start at the same 4 m/s although
        // their masses differ.
        z.Body(c.limb).AddForce(z.root->GetTransform().Forward() * c.kick, eng::ForceMode::VelocityChange);
        Seconds(1.0f);
        // The bone above is the reference, so a swing of the whole leg or arm does not count as a
        // bend at the knee or elbow.
        const eng::Transform& upper = z.Bone(z.ragdoll->GetBone(c.limb).parent);
        const float angle = Quaternion::Angle(upper.Rotation(), z.Bone(c.limb).Rotation());
        EXPECT_EQ(angle > 45.0f, c.bends) << angle << " degrees";
        W().DestroyImmediate(*z.root);
        // The fall has detached the model from the root, so destroying the root alone would leave
        // the model in the next case.
        W().DestroyImmediate(*z.model);
    }
}

TEST_F(CharacterRagdollTest, AShotZombieFallsComesToRestWithinThreeSecondsAndStaysDown) {
    Zombie z = MakeZombie("Zombie", {2, 0, 3}, Quaternion::Euler(0, 30, 0));
    Seconds(0.2f);
    // Measured before the fall, as the reference for lying down: 0.3 of about 0.99 m, so the hips
    // must end up below roughly 0.3 m.
    const float standing = z.Hips().y;
    z.character->SetRagdoll(true, false);

    EXPECT_EQ(z.ragdoll->GetState(), State::Ragdoll);
    EXPECT_TRUE(z.character->IsRagdoll());
    EXPECT_FALSE(z.capsule->Enabled());
    EXPECT_FALSE(z.animator->Enabled());
    EXPECT_TRUE(z.character->characterLocomotion.isBusy);
    EXPECT_EQ(z.model->GetTransform().Parent(), nullptr) << "the model falls on its own";
    for (const auto& b : z.ragdoll->Bones()) {
        EXPECT_FALSE(b.rigidbody->isKinematic);
        EXPECT_TRUE(b.collider->Enabled());
    }
    // Switched on as a probe: a second fall would switch the capsule off again, so finding it
    // still on shows that the repeated call did nothing. It is switched off afterwards, as the
    // fall had left it.
    z.capsule->SetEnabled(true);
    z.character->SetRagdoll(true, false); // shot again: nothing more happens
    EXPECT_TRUE(z.capsule->Enabled());
    z.capsule->SetEnabled(false);

    Seconds(3.0f);
    EXPECT_LT(z.Hips().y, 0.3f * standing);
    std::vector<Vector3> at3;
    for (const auto& b : z.ragdoll->Bones())
        at3.push_back(b.anchor->Position());
    // The greatest speed over the whole span is kept, because a body that twitches now and then
    // could look still in a single sample.
    float fastest = 0;
    for (int i = 0; i < 150; ++i) { // three more seconds
        Frames(1, STEP);
        const float v = z.Body(Bone::Root).Velocity().Magnitude();
        fastest = v > fastest ? v : fastest;
    }
    EXPECT_LT(fastest, 0.05f) << "the hips lie still";
    // The hips alone could lie still while a limb keeps sliding, so each bone is compared with
    // where it was three seconds before.
    for (std::size_t i = 0; i < CharacterRagdoll::BONE_COUNT; ++i)
        EXPECT_LT(Vector3::Distance(z.ragdoll->Bones()[i].anchor->Position(), at3[i]), 0.01f)
            << z.ragdoll->Bones()[i].name;
    EXPECT_EQ(z.ragdoll->GetState(), State::Ragdoll) << "no stand-up was asked for";
    EXPECT_LT(z.Hips().y, 0.3f * standing);
    // The character's root has come along with the body and looks from its knees to its head.
    EXPECT_LT(Vector3::Distance(z.root->GetTransform().Position(), z.Hips()), 0.01f);
    // The direction is flat, so the root turns about the vertical only and stays upright while the
    // body lies.
    const Vector3 along = z.ragdoll->GetRagdollDirection().Normalized();
    EXPECT_LT(Vector3::Distance(z.root->GetTransform().Forward(), along), 1e-4f);
}

TEST_F(CharacterRagdollTest, RaysWithTheDefaultLayersPassThroughTheFallenBody) {
    Zombie z = MakeZombie("Zombie", {0, 0, 0});
    Frames(1, STEP);
    z.character->SetRagdoll(true, false);
    Seconds(2.5f);
    // The ray starts 2 m above the hips and points straight down, so the body lies between it and
    // the ground.
    const Vector3 above = z.Hips() + Vector3::up * 2.0f;
    const auto hit = physics.Raycast(eng::Ray(above, Vector3::down));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object()->Name(), "Ground");
    // The same ray with all layers stops at the hips, which proves that the first one passed
    // through a collider and did not miss it.
    const auto all = physics.Raycast(eng::Ray(above, Vector3::down), 10.0f, eng::ALL_LAYERS);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->collider, z.ragdoll->GetBone(Bone::Root).collider.Get()) << "the colliders are there";
}

TEST_F(CharacterRagdollTest, AWalkingCharacterFallsWithItsVelocity) {
    Zombie z = MakeZombie("Zombie", {0, 0, 0});
    eng::CharacterController& controller = *z.capsule;
    Frames(1, STEP);
    // Moving 0.04 m in a step of 0.02 s gives the controller its velocity of 2 m/s, which the
    // bodies take over when the character falls.
    controller.Move({2.0f * STEP, 0, 0}); // walking at 2 m/s
    ASSERT_NEAR(controller.Velocity().x, 2.0f, 1e-4f);
    z.character->SetRagdoll(true, false);
    controller.SetEnabled(false);
    Frames(1, STEP);
    float mass = 0;
    Vector3 momentum;
    for (const auto& b : z.ragdoll->Bones()) {
        SCOPED_TRACE(b.name);
        const Vector3 v = b.rigidbody->Velocity();
        EXPECT_NEAR(v.x, 2.0f, 0.3f);
        EXPECT_NEAR(v.z, 0.0f, 0.3f);
        // The joints may speed up one bone and slow down another, so a single bone is allowed 0.3
        // m/s of difference. Their forces cancel out in the sum, so the mean weighted by mass is
        // held to 0.01.
        momentum += v * b.rigidbody->mass;
        mass += b.rigidbody->mass;
    }
    EXPECT_NEAR(momentum.x / mass, 2.0f, 0.01f) << "what the limbs push into each other they keep between them";
}

struct LyingCase {
    const char* name;
    Vector3 euler;    // the character lying, as rotated
    Vector3 headward; // world direction from its knees to its head
    bool faceDown;
};

// GoogleTest finds this function by the argument's type and prints the case by name instead of as
// raw bytes.
void PrintTo(const LyingCase& c, std::ostream* os) {
    *os << c.name;
}

class RagdollDirectionTest : public test::RagdollFixture, public ::testing::WithParamInterface<LyingCase> {};

TEST_P(RagdollDirectionTest, TellsFaceUpFromFaceDownAndStandsUpFacingTheWayItWillWalk) {
    const LyingCase& c = GetParam();
    Zombie z = MakeZombie("Zombie", {1, 0.2f, -2}, Quaternion::Euler(c.euler));
    Frames(1, STEP);
    // No frame passes between falling and getting up, so the body keeps the exact pose of the case
    // and the direction can be compared closely.
    z.character->SetRagdoll(true, false);
    const Vector3 direction = z.ragdoll->GetRagdollDirection();
    // The height is dropped from the direction, so it can serve as a heading even when head and
    // knees are not level.
    EXPECT_EQ(direction.y, 0.0f);
    // The head bone is at 0.88 and the knees at 0.285 of the height: 0.595 * 1.8 = 1.071 m.
    EXPECT_NEAR(direction.Magnitude(), 1.8f * (0.88f - 0.285f), 1e-4f) << "knees to head";
    EXPECT_LT(Vector3::Distance(direction.Normalized(), c.headward), 1e-5f);

    z.character->SetRagdoll(false, false);
    const CharacterRagdoll& r = *z.ragdoll;
    // Just one of the two flags may be set, since they choose between the two ways of getting up.
    EXPECT_EQ(z.animator->GetBool(r.standFaceDown), c.faceDown);
    EXPECT_EQ(z.animator->GetBool(r.standFaceUp), !c.faceDown);
    // The flags are set by the call itself, while the root's heading is read after the next frame.
    Frames(1, STEP);
    // Up from the back it turns round to the feet's side; up from the front it faces where its head lay.
    const Vector3 facing = c.faceDown ? c.headward : -c.headward;
    EXPECT_LT(Vector3::Distance(z.root->GetTransform().Forward(), facing), 1e-4f);
}

// A pitch of 90 tips the body's up axis to +z with the face down, and -90 tips it to -z with the
// face up. The yaw of -90 then carries +z to -x and -z to +x, which gives the head directions
// listed.
INSTANTIATE_TEST_SUITE_P(Lying, RagdollDirectionTest,
                         ::testing::Values(LyingCase{"face up, head to the south", {-90, 0, 0}, {0, 0, -1}, false},
                                           LyingCase{"face up, head to the east", {-90, -90, 0}, {1, 0, 0}, false},
                                           LyingCase{"face down, head to the north", {90, 0, 0}, {0, 0, 1}, true},
                                           LyingCase{"face down, head to the west", {90, -90, 0}, {-1, 0, 0}, true}),
                         [](const auto& p) { return test::ParamName(p.param.name); });

// autoStandUp: half a second after the hips last moved faster than 0.1 m/s the character lies down on the ground
// under them and blends up over 0.75 s; then it is a walking character again.
TEST_F(CharacterRagdollTest, StandsUpHalfASecondAfterComingToRestAndIsNormalThreeQuartersOfASecondLater) {
    Zombie z = MakeZombie("Zombie", {0, 0, 0});
    auto& skin = z.root->AddComponent<eng::CharacterController>();
    skin.skinWidth = 0.08f;
    // The controller is disabled and does not move the character; it is there for its skin width,
    // which the height of the feet is checked against below.
    skin.SetEnabled(false);
    Frames(1, STEP);
    // Taken before the fall, because this is the pose the blend has to end in.
    const eng::Vector3 restHips = z.Bone(Bone::Root).LocalPosition();
    z.character->SetRagdoll(true, true);

    double lastFast = W().GetTime().time;
    // The limit on time ends the loop if the body never comes to rest, and the ASSERT after it
    // then reports the state.
    while (z.ragdoll->GetState() == State::Ragdoll && W().GetTime().time < 10) {
        Frames(1, STEP);
        // The state is looked at again after the frame, because the frame that starts the recovery
        // makes the bodies kinematic and its velocity says nothing about the fall.
        if (z.ragdoll->GetState() == State::Ragdoll && z.Body(Bone::Root).Velocity().Magnitude() > 0.1f)
            lastFast = W().GetTime().time;
    }
    ASSERT_EQ(z.ragdoll->GetState(), State::Recover);
    const double switched = W().GetTime().time;
    EXPECT_GT(switched - lastFast, 0.5);
    // The rest is noticed only when a frame runs, so the change may come up to one step after the
    // half second.
    EXPECT_LE(switched - lastFast, 0.5 + STEP + 1e-6);
    EXPECT_EQ(z.ragdoll->ChangeTime(), switched);
    EXPECT_TRUE(z.character->characterLocomotion.isBusy);
    EXPECT_TRUE(z.capsule->Enabled());
    EXPECT_TRUE(z.animator->Enabled());
    EXPECT_EQ(z.model->GetTransform().Parent(), &z.root->GetTransform());
    EXPECT_TRUE(z.animator->GetBool(z.ragdoll->standFaceUp)) << "it fell on its back";
    for (const auto& b : z.ragdoll->Bones()) {
        EXPECT_TRUE(b.rigidbody->isKinematic);
        EXPECT_FALSE(b.collider->Enabled());
    }
    // Read in the frame of the change, before any blending, so this is where the hips' path
    // starts. The root has already been moved below them.
    const Vector3 fallen = z.Hips();
    const Vector3 feet = z.root->GetTransform().Position();
    EXPECT_NEAR(feet.y, 0.08f, 1e-5f) << "on the ground below the hips, a skin width above it";
    EXPECT_NEAR(feet.x, fallen.x, 1e-5f);
    EXPECT_NEAR(feet.z, fallen.z, 1e-5f);
    // Kept now, because the direction comes from the bones and changes as they blend towards
    // standing.
    const Vector3 headward = z.ragdoll->GetRagdollDirection().Normalized();

    // Mid-way the hips are on the straight line from where they lay to where they stand.
    Seconds(0.3f);
    EXPECT_EQ(z.ragdoll->GetState(), State::Recover);
    // The blend is linear in time: 0.3 s of 0.75 s puts the hips 0.4 of the way along.
    const float t = static_cast<float>((W().GetTime().time - switched) / 0.75);
    // The root stays in place during the blend, so the resting offset gives the hips' final
    // position already now.
    const Vector3 standingHips = z.root->GetTransform().TransformPoint(restHips);
    EXPECT_LT(Vector3::Distance(z.Hips(), Vector3::Lerp(fallen, standingHips, t)), 1e-4f);

    while (z.ragdoll->GetState() == State::Recover && W().GetTime().time < 12)
        Frames(1, STEP);
    const double normal = W().GetTime().time - switched;
    EXPECT_GE(normal, 0.75 - 1e-6);
    EXPECT_LT(normal, 0.75 + STEP);
    EXPECT_FALSE(z.character->characterLocomotion.isBusy);
    // It lay on its back, so it stands up facing away from where its head was.
    EXPECT_LT(Vector3::Distance(z.root->GetTransform().Forward(), -headward), 1e-4f);
    // The pose must be restored exactly and not just closely, or small errors would add up over
    // repeated falls.
    EXPECT_TRUE(Vector3::ExactlyEqual(z.Bone(Bone::Root).LocalPosition(), restHips)) << "standing as built";
    for (const auto& b : z.ragdoll->Bones())
        EXPECT_TRUE(Quaternion::ExactlyEqual(b.anchor->LocalRotation(), Quaternion::identity)) << b.name;
    EXPECT_TRUE(Vector3::ExactlyEqual(z.model->GetTransform().LocalPosition(), Vector3::zero));

    // Standing again, it can be shot again.
    z.character->SetRagdoll(true, false);
    EXPECT_EQ(z.ragdoll->GetState(), State::Ragdoll);
}

TEST_F(CharacterRagdollTest, AModelWithoutASkeletonGetsNoBones) {
    // The last argument leaves out the skeleton, so there are no bones to find.
    Zombie z = MakeZombie("Zombie", {0, 0, 0}, Quaternion::identity, false);
    Frames(1, STEP);
    EXPECT_FALSE(z.ragdoll->IsInitialized());
    EXPECT_FALSE(z.ragdoll->Initialize(true));
    EXPECT_EQ(z.ragdoll->GetRagdollDirection(), Vector3::zero);
    // Called on the component itself: without bones the request is ignored and the state stays
    // Normal, so the character is not left waiting for a body that cannot fall.
    z.ragdoll->Ragdoll(true, false);
    EXPECT_EQ(z.ragdoll->GetState(), State::Normal);
    EXPECT_EQ(z.model->GetComponentsInChildren<eng::RigidBody>().size(), 0u);
}

TEST(CharacterRagdollFieldsTest, NumbersOutOfRangeInASceneFileAreRefusedNamingTheFileAndField) {
    // The test has no fixture to register the types, and the parser has to know them to read the
    // components by name.
    Tavrin::RegisterCharactersTypes();
    // The text is parsed from memory; the name serves only to be repeated in the errors.
    constexpr const char* FILE_NAME = "content/scenes/Yard.json";
    struct Case {
        const char* component;
        const char* pointer;
        const char* message;
    };
    // 1e39 is beyond the largest float, about 3.4e38, so it is refused as not finite. A mass of 0
    // lies below the minimum of 0.001, while a delay would be allowed to be 0.
    const Case cases[] = {
        {R"({"type": "CharacterRagdoll", "ragdollMass": -80})", "/ragdollMass",
         "must be a finite number, at least 0.001"},
        {R"({"type": "CharacterRagdoll", "ragdollMass": 0})", "/ragdollMass",
         "must be a finite number, at least 0.001"},
        {R"({"type": "CharacterRagdoll", "ragdollMass": 1e39})", "/ragdollMass",
         "must be a finite number, at least 0.001"},
        {R"({"type": "RagdollAtStart", "delay": -1})", "/delay", "must be a finite number, at least 0"},
    };
    eng::ResourceLoader res;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.component);
        std::vector<eng::LoadError> errors;
        // The component is wrapped as the first one of the first object, which is where the
        // pointer's prefix of /objects/0/components/0 comes from.
        eng::SceneFile::Parse(std::string(R"({"objects": [{"id": "a", "components": [)") + k.component + "]}]}",
                              FILE_NAME, res, errors);
        // One bad number gives exactly one error, with no further ones caused by the refused
        // field.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, FILE_NAME);
        EXPECT_EQ(errors[0].pointer, std::string("/objects/0/components/0") + k.pointer);
        EXPECT_EQ(errors[0].message, k.message);
    }
}

} // namespace
