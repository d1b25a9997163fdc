/*
 * Enters the character components and the enumerations they use in the type registry, after the
 * scripting types. Components are given a name, a namespace and, as second template argument, the
 * class they build on; enumerations go in as the tables their EnumOf specialisations return.
 */
#include "framework/characters/RegisterCharactersTypes.h"

#include "framework/characters/ActionCharacterMoveTo.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/CharacterRagdoll.h"
#include "framework/characters/IgniterOnJump.h"
#include "framework/characters/IgniterOnLand.h"
#include "framework/characters/LocomotionTypes.h"
#include "framework/characters/NavigationMarker.h"
#include "framework/characters/RagdollAtStart.h"
#include "framework/characters/TargetCharacter.h"

#include "framework/core/IAction.h"
#include "framework/scripting/Igniter.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/variables/GlobalID.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterCharactersTypes() {
    // Comes first so that the scripting types are registered before the character types that build
    // on that layer.
    RegisterScriptingTypes();
    using namespace Tavrin::Characters;
    // Passed with each component only; the enumerations take no namespace here, because their
    // tables carry their own qualified name, such as "CharacterLocomotion.STEP".
    constexpr const char* NS = "Tavrin.Characters";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<Character, Tavrin::Variables::GlobalID>("Character", NS);
    registry.Register<CharacterAnimator, eng::Behavior>("CharacterAnimator", NS);
    registry.Register<CharacterRagdoll, eng::Behavior>("CharacterRagdoll", NS);
    registry.Register<RagdollAtStart, eng::Behavior>("RagdollAtStart", NS);
    registry.Register<NavigationMarker, eng::Behavior>("NavigationMarker", NS);
    registry.Register<IgniterOnJump, Tavrin::Core::Igniter>("IgniterOnJump", NS);
    registry.Register<IgniterOnLand, Tavrin::Core::Igniter>("IgniterOnLand", NS);
    registry.Register<ActionCharacterMoveTo, Tavrin::Core::IAction>("ActionCharacterMoveTo", NS);
    // An enumeration nested in a class needs its own entry, whether or not the class is registered
    // above: TargetCharacter is not, ActionCharacterMoveTo is.
    registry.AddEnum(eng::EnumOf<TargetCharacter::Target>());
    registry.AddEnum(eng::EnumOf<ANIM_CONSTRAINT>());
    registry.AddEnum(eng::EnumOf<LOCOMOTION_SYSTEM>());
    registry.AddEnum(eng::EnumOf<FACE_DIRECTION>());
    registry.AddEnum(eng::EnumOf<OVERRIDE_FACE_DIRECTION>());
    registry.AddEnum(eng::EnumOf<STEP>());
    registry.AddEnum(eng::EnumOf<ActionCharacterMoveTo::MOVE_TO>());
}

} // namespace Tavrin
