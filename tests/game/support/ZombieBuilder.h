#pragma once

#include "game/enemies/EnemyController.h"
#include "game/enemies/ZombieBehaviour.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"

#include <memory>
#include <string>

namespace test {

/// The parts of a zombie as the game lays one out: a root with the EnemyController, the hit object "Body"
/// below it (capsule controller, Character with its CharacterAnimator, ZombieBehaviour and its AudioSource), the model
/// "Model" below the body with the engine Animator, and the inactive "AfterCam" view.
struct Zombie {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* body = nullptr;
    eng::SceneObject* model = nullptr;
    eng::SceneObject* afterCam = nullptr;
    EnemyController* enemy = nullptr;
    Tavrin::Characters::Character* character = nullptr;
    eng::Animator* animator = nullptr;
    eng::CharacterController* capsule = nullptr;
    ZombieBehaviour* voice = nullptr;
    eng::AudioSource* source = nullptr;
};

/// A silent mono clip of `seconds` at 1 HZ.
inline std::shared_ptr<eng::AudioClip> TestClip(std::string name, float seconds = 0.5f) {
    return eng::AudioClip::Make(std::move(name), static_cast<int>(seconds * 1000.0f), 1000, 1);
}

/// A zombie named `name` standing at `position`, facing -z. Its capsule (radius 0.5, 2 high) is centred on the
/// body's origin, so a ray along +z through `position` hits it 0.5 before it. It floats where it is put (no
/// gravity) and stands still. Built whole before its hooks run.
inline Zombie MakeZombie(eng::World& world, const std::string& name, eng::Vector3 position) {
    Zombie z;
    z.root = &world.CreateObject(name);
    z.root->SetActive(false);
    z.root->GetTransform().SetPosition(position);
    z.enemy = &z.root->AddComponent<EnemyController>();

    z.body = &world.CreateObject("Body");
    z.body->GetTransform().SetParent(&z.root->GetTransform(), false);
    z.capsule = &z.body->AddComponent<eng::CharacterController>();
    z.model = &world.CreateObject("Model");
    z.model->GetTransform().SetParent(&z.body->GetTransform(), false);
    z.animator = &z.model->AddComponent<eng::Animator>();
    auto& characterAnimator = z.body->AddComponent<Tavrin::Characters::CharacterAnimator>();
    characterAnimator.animator = eng::Ref<eng::Animator>(z.animator);
    z.character = &z.body->AddComponent<Tavrin::Characters::Character>();
    z.character->characterLocomotion.useGravity = false;
    z.source = &z.body->AddComponent<eng::AudioSource>();
    z.source->playOnAwake = false;
    z.voice = &z.body->AddComponent<ZombieBehaviour>();
    z.voice->idleSound.asset = TestClip("groan", 0.1f);
    z.voice->deadSound.asset = TestClip("death");
    z.voice->audioSource = eng::Ref<eng::AudioSource>(z.source);

    z.afterCam = &world.CreateObject("AfterCam");
    z.afterCam->GetTransform().SetParent(&z.body->GetTransform(), false);
    z.afterCam->SetActive(false);

    z.root->SetActive(true);
    return z;
}

} // namespace test
