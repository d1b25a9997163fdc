/*
 * Drives a character through a simulated world and checks what it does to its surroundings:
 * falling as a ragdoll and standing up, saving, jumping, and pushing crates. The tests share a
 * fixture in which the animator sits on a child model, so a ragdoll can part the model from the
 * body. Ragdoll switches, resets and loads act inside the call, while walking and jumping need
 * frames to pass before anything can be read. Some tests write the character's public state
 * directly and read the answer with no frame in between.
 */
#include "tests/framework/characters/CharacterFixture.h"

#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/LocomotionSystemDirectional.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Tavrin::Characters::Character;
using Tavrin::Characters::CharacterAnimator;
using Tavrin::Characters::LocomotionSystemDirectional;

/// A zombie at (0, 0, 5) with a model child carrying the engine animator, and a wall behind it.
class CharacterTest : public test::CharacterFixture {
protected:
    // The model sits 0.5 above the feet rather than at the origin, so the ragdoll test can tell a
    // restored local position from one that was merely zeroed.
    CharacterTest() {
        character = &MakeCharacter(
            {0, 0, 5},
            [this](Character& c) {
                model = &W().CreateObject("Model");
                model->GetTransform().SetParent(&c.GetTransform(), false);
                model->GetTransform().SetLocalPosition({0, 0.5f, 0});
                modelAnimator = &model->AddComponent<eng::Animator>();
                c.Object().AddComponent<CharacterAnimator>().animator = eng::Ref<eng::Animator>(modelAnimator);
            },
            "Zombie");
        root = &character->Object();
        capsule = &Controller(*character);
        Box({0, 1, 10}, {10, 10, 1}, "Wall");
    }

    // The ray starts at (0, 1, 0) and runs along z at chest height. It reaches the character at z
    // 5 before the wall at z 10, so the name tells whether the capsule still stops rays.
    std::string HitAlongZ() {
        auto hit = physics->Raycast({{0, 1, 0}, {0, 0, 1}});
        return hit ? hit->object()->Name() : "nothing";
    }

    // Plain pointers filled in by the constructor. The fixture does not delete what they point to.
    eng::SceneObject* root = nullptr;
    eng::SceneObject* model = nullptr;
    eng::CharacterController* capsule = nullptr;
    eng::Animator* modelAnimator = nullptr;
    Character* character = nullptr;
};

TEST_F(CharacterTest, WakingFindsTheAnimatorAndTheControllerAndStandsStill) {
    ASSERT_NE(character->GetCharacterAnimator(), nullptr);
    EXPECT_EQ(character->GetCharacterAnimator()->animator.Get(), modelAnimator);
    EXPECT_EQ(character->characterLocomotion.characterController.Get(), capsule);
    EXPECT_EQ(character->characterLocomotion.character.Get(), character);
    // The cast gives null for any other locomotion system, and the assertion then ends the test
    // before the pointer is used.
    const auto* directional =
        dynamic_cast<const LocomotionSystemDirectional*>(character->characterLocomotion.CurrentLocomotionSystem());
    ASSERT_NE(directional, nullptr) << "a character starts with the Directional system";
    EXPECT_EQ(directional->desiredDirection, eng::Vector3::zero);
    EXPECT_FALSE(character->gid.empty());
    // The pose recorded on waking is the one ResetData goes back to in the save test.
    EXPECT_EQ(character->initSaveData.position, (eng::Vector3{0, 0, 5}));

    Frames(30);
    EXPECT_TRUE(character->IsGrounded());
    EXPECT_LT(eng::Vector3::Distance(Position(*character), {0, 0, 5}), 0.01f) << "stood where it was put";
}

// Switches down and up again with no frames in between, so each expectation describes what the
// call itself did.
TEST_F(CharacterTest, ARagdollLetsShotsPassAndLaysTheModelDown) {
    EXPECT_EQ(HitAlongZ(), "Zombie") << "the capsule controller is hit by rays";
    character->SetRagdoll(true, false);

    EXPECT_TRUE(character->IsRagdoll());
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_FALSE(modelAnimator->Enabled());
    EXPECT_TRUE(character->characterLocomotion.isBusy);
    // Once detached, the model no longer follows the root, which is moved further down while the
    // model lies on the ground.
    EXPECT_EQ(model->GetTransform().Parent(), nullptr);
    // On its back about the feet: its head end away from where the character faced.
    EXPECT_LT(eng::Vector3::Distance(model->GetTransform().Position(), {0, 0, 4.5f}), 1e-5f);
    // The fall is a quarter turn about the feet at (0, 0, 5). It turns the model's offset (0, 0.5,
    // 0) into (0, 0, -0.5), hence z 4.5 above, and its up axis into -z.
    EXPECT_LT(eng::Vector3::Distance(model->GetTransform().Up(), {0, 0, -1}), 1e-5f);
    EXPECT_EQ(HitAlongZ(), "Wall");

    root->GetTransform().SetPosition({3, 0, 5}); // the body moved while down
    character->SetRagdoll(false, false);
    EXPECT_FALSE(character->IsRagdoll());
    EXPECT_TRUE(capsule->Enabled());
    EXPECT_TRUE(modelAnimator->Enabled());
    EXPECT_FALSE(character->characterLocomotion.isBusy);
    EXPECT_EQ(model->GetTransform().Parent(), &root->GetTransform());
    // The local pose comes back, not the world one: with the root now at (3, 0, 5) the model
    // stands at (3, 0.5, 5), away from where it lay.
    EXPECT_EQ(model->GetTransform().LocalPosition(), (eng::Vector3{0, 0.5f, 0})) << "stood up on the body";
    EXPECT_EQ(model->GetTransform().LocalRotation(), eng::Quaternion::identity);
}

// Asks a standing character to stand, then a fallen one to fall. The capsule enabled by hand is
// the probe, because a second run of the switch would disable it again.
TEST_F(CharacterTest, AskingForTheModeItIsInDoesNothing) {
    character->SetRagdoll(false, true);
    EXPECT_TRUE(capsule->Enabled());
    EXPECT_EQ(model->GetTransform().Parent(), &root->GetTransform());

    character->SetRagdoll(true, false);
    capsule->SetEnabled(true); // whatever happens meanwhile is not undone by a repeated request
    character->SetRagdoll(true, false);
    EXPECT_TRUE(capsule->Enabled());
    EXPECT_EQ(model->GetTransform().Parent(), nullptr);
}

TEST_F(CharacterTest, AModelOnTheCharactersOwnObjectStaysOnIt) {
    eng::SceneObject& solo = W().CreateObject("Solo");
    // Kept inactive while the components are added, so the character wakes with its animator
    // reference already set.
    solo.SetActive(false);
    auto& animator = solo.AddComponent<eng::Animator>();
    solo.AddComponent<CharacterAnimator>().animator = eng::Ref<eng::Animator>(&animator);
    auto& c = solo.AddComponent<Character>();
    solo.SetActive(true);

    // Character and animator share one object here, so there is no child to detach and the switch
    // shows in the animator's enabled flag.
    c.SetRagdoll(true, false);
    EXPECT_FALSE(animator.Enabled());
    EXPECT_EQ(solo.GetTransform().Parent(), nullptr);
    c.SetRagdoll(false, false);
    EXPECT_TRUE(animator.Enabled());
}

TEST_F(CharacterTest, WhileRagdolledCommandsAreStoredButNothingMoves) {
    Frames(5);
    character->SetRagdoll(true, false);
    const eng::Vector3 before = Position(*character);
    character->characterLocomotion.SetDirectionalDirection({1, 0, 0});
    // A ragdoll is marked busy, and a busy character refuses to jump, so this must not lift it.
    character->Jump();
    Frames(30);
    // Exact equality is meant: not even gravity or a small settling move may shift the body.
    EXPECT_EQ(Position(*character), before);

    character->SetRagdoll(false, false);
    Frames(30);
    // The direction is not given again after standing up. The bound is loose because the character
    // has to turn towards its walk before it reaches full speed.
    EXPECT_GT(Position(*character).x, before.x + 1.0f) << "the stored direction walks it once it stands again";
}

TEST_F(CharacterTest, ItSavesItsPoseAsCharacterAndItsIdentifier) {
    EXPECT_EQ(character->GetUniqueName(), "character:" + character->gid);
    EXPECT_EQ(character->GetSaveDataType().Type(), typeid(Character::SaveData));

    // No frames run in this test, so gravity cannot pull the character down from y 2 and the poses
    // can be compared exactly.
    root->GetTransform().SetPositionAndRotation({1, 2, 3}, eng::Quaternion::Euler(0, 90, 0));
    const std::any saved = character->GetSaveData();
    const auto* data = std::any_cast<Character::SaveData>(&saved);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->position, (eng::Vector3{1, 2, 3}));
    EXPECT_EQ(data->rotation, eng::Quaternion::Euler(0, 90, 0));

    // Moves the character away first, so that the load that follows has a visible effect.
    character->ResetData();
    EXPECT_EQ(Position(*character), (eng::Vector3{0, 0, 5})) << "back to where it woke";
    character->OnLoad(saved);
    EXPECT_EQ(Position(*character), (eng::Vector3{1, 2, 3}));
    // An empty any, an int and a string all fail to hold a SaveData, and none of them may move the
    // character or throw.
    for (const std::any& other : {std::any{}, std::any{7}, std::any{std::string("x")}}) {
        character->OnLoad(other);
        EXPECT_EQ(Position(*character), (eng::Vector3{1, 2, 3})) << "a record of another type is ignored";
    }
}

// The fixture's own character does not save but lives in the same world. Comparing the whole list
// therefore proves both that the saving one is in and that the other is out.
TEST_F(CharacterTest, OnlyACharacterThatSavesRegistersWithTheSaveLoadManager) {
    using Tavrin::Core::SaveLoadManager;
    Character& saving = MakeCharacter(
        {2, 0, 0}, [](Character& c) { c.save = true; }, "Saving");
    const SaveLoadManager* saves = SaveLoadManager::Instance();
    ASSERT_NE(saves, nullptr);
    std::vector<std::string> names;
    for (const SaveLoadManager::Storage& entry : saves->GetStorage())
        names.push_back(entry.target->GetUniqueName());
    EXPECT_EQ(names, (std::vector<std::string>{saving.GetUniqueName()}));
}

TEST_F(CharacterTest, GroundedIsApproximatelyOneAndTheMotionClassFollowsTheSpeed) {
    struct Grounded {
        float value;
        bool grounded;
    };
    // 0.9999999 lies just below 1, so a plain comparison with 1 would fail this row.
    for (const Grounded& c :
         {Grounded{1.0f, true}, Grounded{0.9999999f, true}, Grounded{0.5f, false}, Grounded{0.0f, false}}) {
        character->characterState.isGrounded = c.value;
        EXPECT_EQ(character->IsGrounded(), c.grounded) << c.value;
    }

    // Motion 0 is standing, 1 walking and 2 running. The limit itself still counts as walking: 2.0
    // gives 1 and 2.5 gives 2, but 2.5 gives 1 when canRun is false.
    struct Motion {
        float speed;
        bool canRun;
        int motion;
    };
    // runSpeed 4: running is faster than 2 while the character may run.
    for (const Motion& c : {Motion{0.0f, true, 0}, Motion{1.5f, true, 1}, Motion{2.0f, true, 1}, Motion{2.5f, true, 2},
                            Motion{2.5f, false, 1}}) {
        character->characterState.forwardSpeed = {0, 0, c.speed};
        character->characterLocomotion.canRun = c.canRun;
        EXPECT_EQ(character->GetCharacterMotion(), c.motion) << c.speed << (c.canRun ? " running allowed" : "");
    }
}

TEST_F(CharacterTest, AJumpHappensNextFrameTellsTheAnimatorAndLandsWithItsEvent) {
    std::vector<int> jumps;
    std::vector<float> landings;
    character->onJump.Add([&](int chain) { jumps.push_back(chain); });
    character->onLand.Add([&](float speed) { landings.push_back(speed); });
    Frames(40); // settled, and past the pause between jumps that counts from waking

    character->Jump();
    EXPECT_TRUE(jumps.empty()) << "not inside the call";
    Frames(1);
    // The two listeners see different numbers for the same jump: the event passes 0, the animator
    // gets 1.
    EXPECT_EQ(jumps, (std::vector<int>{0})) << "the chain index before it grows";
    EXPECT_EQ(modelAnimator->GetInteger("JumpChain"), 1) << "the animator hears the new chain count";
    EXPECT_TRUE(modelAnimator->GetBool("Jump"));

    // The peak is sampled after each frame. The expected height is 6 * 6 / (2 * 9.81), about 1.83
    // m, and the tolerance covers the stepping.
    float highest = 0.0f;
    // Stops at the first landing, or after 120 frames if none comes. A landing reported while
    // settling would end the loop at once and leave the peak at 0.
    for (int i = 0; i < 120 && landings.empty(); ++i) {
        Frames(1);
        highest = std::fmax(highest, Position(*character).y);
    }
    // 6 m/s up under 9.81 m/s² rises about 1.8 m and comes down at about that speed.
    EXPECT_NEAR(highest, 1.83f, 0.1f);
    ASSERT_EQ(landings.size(), 1u);
    // The event carries the vertical speed with its sign, so a landing is negative.
    EXPECT_NEAR(landings[0], -6.0f, 0.4f);
    EXPECT_TRUE(character->IsGrounded());
    Frames(60);
    EXPECT_EQ(landings.size(), 1u) << "standing on does not land again";
}

TEST_F(CharacterTest, ARefusedJumpTellsNoOne) {
    int jumps = 0;
    character->onJump.Add([&](int) { ++jumps; });
    Frames(40);
    for (const char* why : {"busy", "cannot jump"}) {
        // Each pass sets both flags, so exactly one reason blocks the jump: first busy with
        // canJump true, then not busy with canJump false.
        character->characterLocomotion.isBusy = std::string(why) == "busy";
        character->characterLocomotion.canJump = std::string(why) != "cannot jump";
        character->Jump();
        Frames(2);
        EXPECT_EQ(jumps, 0) << why;
        // The parameter must not exist at all, which rules out the animator being told even a
        // zero.
        EXPECT_FALSE(modelAnimator->HasParameter("JumpChain")) << why;
    }
}

/// The push rule, by what the capsule touched: a crate floating in space (no gravity, 2 kg) met by a character
/// that walked in at 2 m/s along x; after one fixed step of 0.02 s the crate's velocity shows the force it got
/// (Δv = F · dt / m).
TEST_F(CharacterTest, WhatTheCapsuleRunsIntoIsPushedOnWallsAndSlopesOnly) {
    struct Case {
        const char* what;
        float angleFromUp; // of the contact normal, in the x-y plane, leaning towards -x
        bool kinematic;
        float pushForce;
        float pushed; // expected force along x
        bool terrain; // the normal becomes the terrain normal
    };
    // Upward normals from 0 to 80 degrees become the terrain normal, while 90 and 135 do not.
    // Pushing needs a steep enough side, so 0 and 4 give no force. A kinematic crate still sets
    // the terrain normal, but a pushForce of 0 leaves it alone, even at 45 degrees.
    const std::vector<Case> cases = {
        {"a 45 degree crate side", 45, false, 1, 100, true},
        {"a wall", 90, false, 1, 100, false},
        {"a steep slope, with half the push", 80, false, 0.5f, 50, true},
        {"a floor", 0, false, 1, 0, true},
        {"nearly flat", 4, false, 1, 0, true},
        {"an overhang", 135, false, 1, 0, false},
        {"a kinematic crate", 45, true, 1, 0, true},
        {"no push force", 45, false, 0, 0, false},
    };
    character->characterLocomotion.runSpeed = 2.0f;
    character->characterLocomotion.SetDirectionalDirection({1, 0, 0});
    Frames(20); // turned to face the walk, so at full speed
    for (const Case& c : cases) {
        eng::SceneObject& crate = W().CreateObject(c.what);
        // High above the walking character, so the only contact between them is the one built by
        // hand below.
        crate.GetTransform().SetPosition({0, 20, 0});
        auto& box = crate.AddComponent<eng::BoxCollider>();
        auto& body = crate.AddComponent<eng::RigidBody>();
        body.mass = 2.0f;
        body.useGravity = false;
        body.isKinematic = c.kinematic;
        character->characterLocomotion.pushForce = c.pushForce;
        // Cleared for each case, or the normal taken in the previous one would linger.
        character->characterLocomotion.terrainNormal = eng::Vector3::up;
        W().Step(0.02f); // the crate joins the simulation; the character walks on at 2 m/s
        // The expected forces are given for a walk at 2 m/s, so the test ends here if that speed
        // is not reached.
        ASSERT_NEAR(capsule->Velocity().x, 2.0f, 1e-3f) << c.what;

        const float radians = c.angleFromUp * 3.14159265f / 180.0f;
        eng::ControllerHit hit;
        hit.controller = capsule;
        hit.collider = &box;
        hit.point = {-0.5f, 20, 0};
        // At 45 degrees this is about (-0.71, 0.71, 0), and at 135 about (-0.71, -0.71, 0), which
        // points down.
        hit.normal = {-std::sin(radians), std::cos(radians), 0};
        W().Step(0.02f); // a frame like any other, with the contact reported by its move
        character->OnControllerHit(hit);
        EXPECT_EQ(character->characterLocomotion.terrainNormal == hit.normal, c.terrain) << c.what;

        W().Step(0.02f);
        // Turns the speed gained in one step back into a force: 100 N on 2 kg for 0.02 s gives 1
        // m/s, and 1 * 2 / 0.02 is 100 again.
        EXPECT_NEAR(body.Velocity().x * body.mass / 0.02f, c.pushed, 0.05f) << c.what;
        // The push stays horizontal even where the contact normal is tilted.
        EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-3f) << c.what;
        // Removed at once, because the next crate is placed at the same point.
        W().DestroyImmediate(crate);
    }
}

// Two walkers run side by side in one world: one goes along x into the loose crate, the other
// along z into the kinematic one.
TEST_F(CharacterTest, WalkingIntoALooseCrateShovesItAndAFixedOneStays) {
    eng::BoxCollider& fixed = Box({0, 0.5f, 9}, {1, 1, 1}, "Fixed");
    fixed.Object().AddComponent<eng::RigidBody>().isKinematic = true;
    eng::BoxCollider& crate = Box({3.0f, 0.5f, 5}, {1, 1, 1}, "Crate");
    crate.Object().AddComponent<eng::RigidBody>().mass = 5.0f;
    Character& other = MakeCharacter({0, 0, 6.5f}, {}, "Other");
    Frames(10);

    character->characterLocomotion.SetDirectionalDirection({1, 0, 0});
    other.characterLocomotion.SetDirectionalDirection({0, 0, 1});
    Frames(120);
    // The crate began at x 3, so it must have moved by more than half a metre.
    EXPECT_GT(crate.GetTransform().Position().x, 3.5f) << "pushed along the walk";
    EXPECT_GT(Position(*character).x, 3.0f) << "and followed";
    EXPECT_EQ(fixed.GetTransform().Position(), (eng::Vector3{0, 0.5f, 9}));
    // The near face of the fixed crate is at z 8.5, half its size before its centre at 9, and the
    // walker's centre must stay short of it.
    EXPECT_LT(Position(other).z, 8.5f) << "the walker against the fixed crate is stopped";
}

} // namespace
