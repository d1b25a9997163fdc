#pragma once

#include "framework/characters/ILocomotionSystem.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"

namespace Tavrin::Characters {

class Character;

/// The movement engine of a Character: its movement settings and the command that steers it. A plain object
/// held in the character's `characterLocomotion` field, not a component.
///
/// For now it keeps the requested direction and the body's capsule only; the locomotion systems that move the
/// body every frame come later, behind the same commands.
class CharacterLocomotion {
public:
    /// Whether player input may steer the character.
    bool isControllable = true;
    /// While true the character refuses jumps and dashes (set while it lies as a ragdoll).
    bool isBusy = false;

    /// The owner; set by Setup.
    eng::Ref<Character> character;
    /// The capsule that stands for the body's collision shape; found on the character's object by Setup.
    eng::Ref<eng::CapsuleCollider> characterController;

    template <class V> void Fields(V& v) {
        v("isControllable", isControllable);
        v("isBusy", isBusy);
    }

    /// Binds to `owner` when it wakes: finds the capsule on its object and leaves the character standing.
    void Setup(Character& owner);
    /// Walks along `direction` (world space; its length, 0 to 1, the fraction of the top speed). `rotation`
    /// (may be null) is ignored. A zero direction stops the character where it stands.
    void SetDirectionalDirection(eng::Vector3 direction, const ILocomotionSystem::TargetRotation* rotation = nullptr);

    /// The direction the last directional command asked for.
    eng::Vector3 DesiredDirection() const { return desiredDirection; }

private:
    eng::Vector3 desiredDirection;
};

} // namespace Tavrin::Characters
