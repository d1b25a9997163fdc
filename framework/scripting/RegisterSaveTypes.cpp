/*
 * Enters the types for saving and loading into the engine's shared type registry: actions,
 * remember components, a condition, a profile display and two igniters. They hang under different
 * bases, and only RememberBase is both registered here and used as a base here.
 */
#include "framework/scripting/RegisterSaveTypes.h"

#include "framework/scripting/ConditionHasSaveGame.h"
#include "framework/scripting/GameProfileUI.h"
#include "framework/scripting/Igniter.h"
#include "framework/scripting/IgniterOnLoad.h"
#include "framework/scripting/IgniterOnSave.h"
#include "framework/scripting/RememberActive.h"
#include "framework/scripting/RememberBase.h"
#include "framework/scripting/RememberTransform.h"

#include "framework/variables/GlobalID.h"

#include "framework/core/ActionCurrentProfile.h"
#include "framework/core/ActionDeleteProfile.h"
#include "framework/core/ActionLoadGame.h"
#include "framework/core/ActionLoadLastGame.h"
#include "framework/core/ActionSaveGame.h"
#include "framework/core/IAction.h"
#include "framework/core/ICondition.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterSaveTypes() {
    using namespace Tavrin::Core;
    constexpr const char* NS = "Tavrin.Core";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<ActionSaveGame, IAction>("ActionSaveGame", NS);
    registry.Register<ActionLoadGame, IAction>("ActionLoadGame", NS);
    registry.Register<ActionLoadLastGame, IAction>("ActionLoadLastGame", NS);
    registry.Register<ActionCurrentProfile, IAction>("ActionCurrentProfile", NS);
    registry.Register<ActionDeleteProfile, IAction>("ActionDeleteProfile", NS);
    // Comes before RememberActive and RememberTransform, which name it as their base. Its own base
    // belongs to the variables types, which RegisterScriptingTypes registers at its start.
    registry.Register<RememberBase, Variables::GlobalID>("RememberBase", NS);
    registry.Register<RememberActive, RememberBase>("RememberActive", NS);
    registry.Register<RememberTransform, RememberBase>("RememberTransform", NS);
    registry.AddEnum(eng::EnumOf<RememberActive::State>());
    registry.Register<ConditionHasSaveGame, ICondition>("ConditionHasSaveGame", NS);
    registry.Register<GameProfileUI, eng::Behavior>("GameProfileUI", NS);
    // Igniter is registered in RegisterScriptingTypes, which therefore calls this function only
    // after its own igniter block.
    registry.Register<IgniterOnSave, Igniter>("IgniterOnSave", NS);
    registry.Register<IgniterOnLoad, Igniter>("IgniterOnLoad", NS);
}

} // namespace Tavrin
