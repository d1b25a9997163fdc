#pragma once

#include "tests/support/WorldFixture.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/CharacterRagdoll.h"
#include "framework/characters/RegisterCharactersTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace test {

/// A World with physics stepped at 0.02 s, a ground box whose top is at y = 0, and zombie-like characters: a
/// capsule, a Character, its CharacterAnimator and a CharacterRagdoll on one object, the model (an Animator and
/// a 1.8 m Humanoid) on a child.
class RagdollFixture : public WorldFixture {
protected:
    using CharacterRagdoll = Tavrin::Characters::CharacterRagdoll;
    using Bone = CharacterRagdoll::Bone;
    using State = CharacterRagdoll::State;

    static constexpr float STEP = 0.02f;

    struct Zombie {
        eng::SceneObject* root = nullptr;
        eng::SceneObject* model = nullptr;
        eng::CharacterController* capsule = nullptr;
        eng::Animator* animator = nullptr;
        eng::Humanoid* humanoid = nullptr;
        Tavrin::Characters::Character* character = nullptr;
        CharacterRagdoll* ragdoll = nullptr;

        eng::Transform& Bone(CharacterRagdoll::Bone b) const { return *ragdoll->GetBone(b).anchor; }
        eng::RigidBody& Body(CharacterRagdoll::Bone b) const { return *ragdoll->GetBone(b).rigidbody; }
        eng::Vector3 Hips() const { return Bone(CharacterRagdoll::Bone::Root).Position(); }
    };

    RagdollFixture() : physics(W()) {
        Tavrin::RegisterCharactersTypes();
        W().SetFixedDeltaTime(STEP);
        eng::SceneObject& ground = W().CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().size = {40, 1, 40};
    }

    /// A standing zombie at `position` facing `rotation`; without `humanoid` its model has no skeleton.
    Zombie MakeZombie(std::string name, eng::Vector3 position, eng::Quaternion rotation = eng::Quaternion::identity,
                      bool humanoid = true) {
        Zombie z;
        z.root = &W().CreateObject(std::move(name));
        z.root->SetActive(false);
        z.root->GetTransform().SetPositionAndRotation(position, rotation);
        z.capsule = &z.root->AddComponent<eng::CharacterController>();
        z.capsule->SetCenter({0, 1, 0});
        z.capsule->SetRadius(0.35f);
        z.model = &W().CreateObject("Model");
        z.model->GetTransform().SetParent(&z.root->GetTransform(), false);
        z.animator = &z.model->AddComponent<eng::Animator>();
        if (humanoid) z.humanoid = &z.model->AddComponent<eng::Humanoid>();
        z.root->AddComponent<Tavrin::Characters::CharacterAnimator>().animator = eng::Ref<eng::Animator>(z.animator);
        z.character = &z.root->AddComponent<Tavrin::Characters::Character>();
        z.ragdoll = &z.root->AddComponent<CharacterRagdoll>();
        z.root->SetActive(true);
        return z;
    }

    /// Runs `seconds` of game time in frames of one fixed step each.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / STEP + 0.5f), STEP); }

    eng::PhysicsWorld physics;
};

} // namespace test
