#include "tests/support/WorldFixture.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/RegisterCharactersTypes.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Characters::Character;
using Tavrin::Characters::CharacterAnimator;

/// A character at (0, 0, 5) with a capsule and a model child carrying the engine animator, and a wall behind it.
class CharacterTest : public test::WorldFixture {
protected:
    CharacterTest() : physics(W()) {
        Tavrin::RegisterCharactersTypes();
        root = &W().CreateObject("Zombie");
        root->SetActive(false);
        root->GetTransform().SetPosition({0, 0, 5});
        capsule = &root->AddComponent<eng::CharacterController>();
        model = &W().CreateObject("Model");
        model->GetTransform().SetParent(&root->GetTransform(), false);
        model->GetTransform().SetLocalPosition({0, 0.5f, 0});
        modelAnimator = &model->AddComponent<eng::Animator>();
        root->AddComponent<CharacterAnimator>().animator = eng::Ref<eng::Animator>(modelAnimator);
        character = &root->AddComponent<Character>();
        root->SetActive(true);

        eng::SceneObject& wall = W().CreateObject("Wall");
        wall.GetTransform().SetPosition({0, 0, 10});
        wall.AddComponent<eng::BoxCollider>().size = {10, 10, 1};
    }

    std::string HitAlongZ() {
        auto hit = physics.Raycast({{0, 0, 0}, {0, 0, 1}});
        return hit ? hit->object()->Name() : "nothing";
    }

    eng::PhysicsWorld physics;
    eng::SceneObject* root = nullptr;
    eng::SceneObject* model = nullptr;
    eng::CharacterController* capsule = nullptr;
    eng::Animator* modelAnimator = nullptr;
    Character* character = nullptr;
};

TEST_F(CharacterTest, WakingFindsTheAnimatorAndTheCapsuleAndStandsStill) {
    ASSERT_NE(character->GetCharacterAnimator(), nullptr);
    EXPECT_EQ(character->GetCharacterAnimator()->animator.Get(), modelAnimator);
    EXPECT_EQ(character->characterLocomotion.characterController.Get(), capsule);
    EXPECT_EQ(character->characterLocomotion.character.Get(), character);
    EXPECT_FALSE(character->IsRagdoll());
}

TEST_F(CharacterTest, ARagdollLetsShotsPassAndLaysTheModelDown) {
    EXPECT_EQ(HitAlongZ(), "Zombie");
    character->SetRagdoll(true, false);

    EXPECT_TRUE(character->IsRagdoll());
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_FALSE(modelAnimator->Enabled());
    EXPECT_TRUE(character->characterLocomotion.isBusy);
    EXPECT_EQ(model->GetTransform().Parent(), nullptr);
    // On its back about the feet: its head end away from where the character faced.
    EXPECT_LT(eng::Vector3::Distance(model->GetTransform().Position(), {0, 0, 4.5f}), 1e-5f);
    EXPECT_LT(eng::Vector3::Distance(model->GetTransform().Up(), {0, 0, -1}), 1e-5f);
    EXPECT_EQ(HitAlongZ(), "Wall");

    root->GetTransform().SetPosition({3, 0, 5}); // the body moved while down
    character->SetRagdoll(false, false);
    EXPECT_FALSE(character->IsRagdoll());
    EXPECT_TRUE(capsule->Enabled());
    EXPECT_TRUE(modelAnimator->Enabled());
    EXPECT_FALSE(character->characterLocomotion.isBusy);
    EXPECT_EQ(model->GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(model->GetTransform().LocalPosition(), (eng::Vector3{0, 0.5f, 0})) << "stood up on the body";
    EXPECT_EQ(model->GetTransform().LocalRotation(), eng::Quaternion::identity);
}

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
    solo.SetActive(false);
    auto& animator = solo.AddComponent<eng::Animator>();
    solo.AddComponent<CharacterAnimator>().animator = eng::Ref<eng::Animator>(&animator);
    auto& c = solo.AddComponent<Character>();
    solo.SetActive(true);

    c.SetRagdoll(true, false);
    EXPECT_FALSE(animator.Enabled());
    EXPECT_EQ(solo.GetTransform().Parent(), nullptr);
    c.SetRagdoll(false, false);
    EXPECT_TRUE(animator.Enabled());
}

} // namespace
