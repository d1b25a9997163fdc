#include "framework/characters/Character.h"

#include "framework/characters/CharacterRagdoll.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Characters {

void Character::OnCreated() {
    animator = eng::Ref<CharacterAnimator>(Object().GetComponent<CharacterAnimator>());
    characterLocomotion.Setup(*this);
}

void Character::SetRagdoll(bool active, bool autoStand) {
    CharacterRagdoll* ragdoll = Object().GetComponent<CharacterRagdoll>();
    if (ragdoll && ragdoll->Initialize(false)) {
        if (active == (ragdoll->GetState() != CharacterRagdoll::State::Normal)) return;
        if (auto* capsule = characterLocomotion.characterController.Get()) capsule->SetEnabled(!active);
        eng::Animator* model = nullptr;
        if (CharacterAnimator* characterAnimator = animator.Get()) model = characterAnimator->animator.Get();
        if (model) model->SetEnabled(!active);
        eng::Transform& self = GetTransform();
        if (active) {
            ragdoll->Ragdoll(true, autoStand);
            // The bodies fall in the world: a model left below the character would be dragged by its root.
            if (model && &model->GetTransform() != &self && model->GetTransform().IsChildOf(self)) {
                eng::Transform& body = model->GetTransform();
                modelParent_ = eng::Ref<eng::Transform>(body.Parent());
                body.SetParent(nullptr, true);
                detachedModel_ = eng::Ref<eng::Transform>(&body);
            }
        } else {
            if (eng::Transform* detached = detachedModel_.Get()) {
                eng::Transform* parent = modelParent_.Get();
                detached->SetParent(parent ? parent : &self, true);
            }
            detachedModel_.Reset();
            modelParent_.Reset();
            ragdoll->Ragdoll(false, autoStand);
        }
        ragdoll_ = active;
        return;
    }

    if (active == ragdoll_) return;

    if (eng::CapsuleCollider* capsule = characterLocomotion.characterController.Get()) capsule->SetEnabled(!active);
    eng::Animator* model = nullptr;
    if (CharacterAnimator* characterAnimator = animator.Get()) model = characterAnimator->animator.Get();
    if (model) model->SetEnabled(!active);

    eng::Transform& self = GetTransform();
    if (active) {
        ragdoll_ = true;
        characterLocomotion.isBusy = true;
        // Only a model below the character is taken off; one on the character's own object stays.
        if (model && &model->GetTransform() != &self && model->GetTransform().IsChildOf(self)) {
            eng::Transform& body = model->GetTransform();
            modelParent_ = eng::Ref<eng::Transform>(body.Parent());
            modelPosition_ = body.LocalPosition();
            modelRotation_ = body.LocalRotation();
            body.SetParent(nullptr, true);
            // Without a simulated body, the fall is a quarter turn backwards about the feet.
            body.RotateAround(self.Position(), self.Right(), -90.0f);
            detachedModel_ = eng::Ref<eng::Transform>(&body);
        }
    } else {
        if (eng::Transform* detached = detachedModel_.Get()) {
            eng::Transform* parent = modelParent_.Get();
            detached->SetParent(parent ? parent : &self, false);
            detached->SetLocalPosition(modelPosition_);
            detached->SetLocalRotation(modelRotation_);
        }
        detachedModel_.Reset();
        modelParent_.Reset();
        characterLocomotion.isBusy = false;
        ragdoll_ = false;
    }
}

} // namespace Tavrin::Characters
