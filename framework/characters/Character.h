#pragma once

#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/CharacterLocomotion.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tavrin::Characters {

/// An actor that walks and can go limp: it owns its locomotion, finds its CharacterAnimator on the same object
/// when it wakes, and switches between normal and ragdoll mode.
///
/// For now ragdoll mode has no simulated body: switching to it turns off the capsule and the model's animator
/// and detaches the model, which is laid on its back about the character's feet in place of a fall; switching
/// back re-attaches it in the pose it had before.
class Character : public eng::Behavior {
public:
    /// Movement settings and the commands that steer the character.
    CharacterLocomotion characterLocomotion;
    /// Found on the same object when the character wakes; may be absent.
    eng::Ref<CharacterAnimator> animator;

    template <class V> void Fields(V& v) { v("characterLocomotion", characterLocomotion); }

    /// The animator found when the character woke, or null.
    CharacterAnimator* GetCharacterAnimator() const { return animator.Get(); }
    /// Whether player input may steer the character.
    bool IsControllable() const { return characterLocomotion.isControllable; }
    /// Whether the character is in ragdoll mode.
    bool IsRagdoll() const { return ragdoll_; }

    /// Switches ragdoll mode on (`active`) or off; nothing when already in the requested mode. Going limp turns
    /// off the capsule and the model's engine animator, marks the locomotion busy and detaches the model from the
    /// character, laid down; going back re-attaches the model where it hung, in its former local pose and turns them on
    /// again. `autoStand` (stand up once the body rests) has no effect while there is no simulated body.
    void SetRagdoll(bool active, bool autoStand);

    /// Wakes: finds the animator and sets up the locomotion.
    void OnCreated() override;

private:
    bool ragdoll_ = false;
    eng::Ref<eng::Transform> detachedModel_; // the model taken off the character while it lies as a ragdoll
    eng::Ref<eng::Transform> modelParent_;   // where it hung, and its local pose there, to stand it up again
    eng::Vector3 modelPosition_;
    eng::Quaternion modelRotation_;
};

} // namespace Tavrin::Characters
