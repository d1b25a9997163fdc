#include "framework/characters/CharacterLocomotion.h"

#include "framework/characters/Character.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Characters {

void CharacterLocomotion::Setup(Character& owner) {
    character = eng::Ref<Character>(&owner);
    characterController = eng::Ref<eng::CapsuleCollider>(owner.Object().GetComponent<eng::CapsuleCollider>());
    SetDirectionalDirection(eng::Vector3::zero, nullptr);
}

void CharacterLocomotion::SetDirectionalDirection(eng::Vector3 direction,
                                                  const ILocomotionSystem::TargetRotation* /*rotation*/) {
    desiredDirection = direction;
}

} // namespace Tavrin::Characters
