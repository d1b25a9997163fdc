/*
 * Makes the level flow's classes known to the type registry by name, each paired with the base it
 * is registered under. The core types must be in place before the actions, which build on IAction.
 * A new action of this group needs its own line here.
 */
#include "game/levels/RegisterLevelsTypes.h"

#include "game/levels/InitGlobalVars.h"
#include "game/levels/InıtPlayerRefs.h"
#include "game/levels/LoadNextLevel.h"
#include "game/levels/MoveIntroCam.h"
#include "game/levels/MoveIntroCamToParent.h"
#include "game/levels/ReduceAmmoCount.h"
#include "game/levels/SetLevelInfos.h"
#include "game/levels/SetUserPrefs.h"
#include "game/levels/StopPlayAudioSourceOfCharacter.h"

#include "framework/core/IAction.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterLevelsTypes() {
    Tavrin::RegisterCoreTypes(); // the action base first
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    // The only type here under Behavior, as it acts on its first frame and not as a step of an
    // action list. The name is spelled with a dotless ı in both the class and the string; with a
    // plain i it would be a different name.
    registry.Register<InıtPlayerRefs, eng::Behavior>("InıtPlayerRefs", "");
    using Tavrin::Core::IAction;
    registry.Register<Tavrin::Core::InitGlobalVars, IAction>("InitGlobalVars", "Tavrin.Core");
    registry.Register<Tavrin::Core::SetLevelInfos, IAction>("SetLevelInfos", "Tavrin.Core");
    registry.Register<Tavrin::Core::LoadNextLevel, IAction>("LoadNextLevel", "Tavrin.Core");
    registry.Register<Tavrin::Core::ReduceAmmoCount, IAction>("ReduceAmmoCount", "Tavrin.Core");
    registry.Register<Tavrin::Core::SetUserPrefs, IAction>("SetUserPrefs", "Tavrin.Core");
    registry.Register<Tavrin::Core::StopPlayAudioSourceOfCharacter, IAction>("StopPlayAudioSourceOfCharacter",
                                                                             "Tavrin.Core");
    registry.Register<Tavrin::Core::MoveIntroCam, IAction>("MoveIntroCam", "Tavrin.Core");
    registry.Register<Tavrin::Core::MoveIntroCamToParent, IAction>("MoveIntroCamToParent", "Tavrin.Core");
}
