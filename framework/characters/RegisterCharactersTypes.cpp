#include "framework/characters/RegisterCharactersTypes.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/CharacterRagdoll.h"
#include "framework/characters/RagdollAtStart.h"
#include "framework/characters/TargetCharacter.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterCharactersTypes() {
    using namespace Tavrin::Characters;
    constexpr const char* NS = "Tavrin.Characters";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<Character, eng::Behavior>("Character", NS);
    registry.Register<CharacterAnimator, eng::Behavior>("CharacterAnimator", NS);
    registry.Register<CharacterRagdoll, eng::Behavior>("CharacterRagdoll", NS);
    registry.Register<RagdollAtStart, eng::Behavior>("RagdollAtStart", NS);
    registry.AddEnum(eng::EnumOf<TargetCharacter::Target>());
}

} // namespace Tavrin
