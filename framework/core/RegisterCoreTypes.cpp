/*
 * Fills the engine's type registry with the framework's component classes, each under its base
 * class and one shared namespace, together with the enums they use. The input types depend on the
 * engine's own pointer types, so those are registered from here as well, partway through.
 */
#include "framework/core/RegisterCoreTypes.h"

#include "framework/core/ActionDebugMessage.h"
#include "framework/core/ActionWait.h"
#include "framework/core/Actions.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/DatabaseGeneral.h"
#include "framework/core/Easing.h"
#include "framework/core/EventSystemManager.h"
#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"
#include "framework/core/IAction.h"
#include "framework/core/IActionsList.h"
#include "framework/core/ICondition.h"
#include "framework/core/TavrinStandaloneInputModule.h"
#include "framework/core/TouchStick.h"
#include "framework/core/TouchStickManager.h"
#include "framework/core/TouchStickMode.h"

#include "engine/core/TypeRegistry.h"
#include "engine/pointer/PointerTypes.h"

namespace Tavrin {

void RegisterCoreTypes() {
    using namespace Tavrin::Core;
    constexpr const char* NS = "Tavrin.Core";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();

    registry.Register<CoroutinesManager, eng::Behavior>("CoroutinesManager", NS);

    // IAction goes in ahead of ActionWait and ActionDebugMessage, which name it as their base.
    // Keep a base ahead of its derived types when adding more.
    registry.Register<IAction, eng::Behavior>("IAction", NS);
    registry.Register<IActionsList, eng::Behavior>("IActionsList", NS);
    registry.Register<Actions, eng::Behavior>("Actions", NS);
    registry.Register<ActionWait, IAction>("ActionWait", NS);
    registry.Register<ActionDebugMessage, IAction>("ActionDebugMessage", NS);
    // An enum is added from the description EnumOf builds for it, so it takes no base or namespace
    // here.
    registry.AddEnum(eng::EnumOf<ActionDebugMessage::LogType>());

    registry.Register<ICondition, eng::Behavior>("ICondition", NS);

    registry.Register<HookPlayer, eng::Behavior>("HookPlayer", NS);
    registry.Register<HookCamera, eng::Behavior>("HookCamera", NS);

    registry.AddEnum(eng::EnumOf<DatabaseGeneral::GENERAL_SCREEN_SPACE>());
    registry.AddEnum(eng::EnumOf<TouchStickMode>());
    registry.AddEnum(eng::EnumOf<Easing::EaseType>());

    eng::RegisterPointerTypes(); // the engine's module and raycasters, which the input managers add
    // Derives from the engine's StandaloneInputModule rather than directly from Behavior, which is
    // why the engine's pointer types are registered just before it.
    registry.Register<TavrinStandaloneInputModule, eng::StandaloneInputModule>("TavrinStandaloneInputModule", NS);
    registry.Register<EventSystemManager, eng::Behavior>("EventSystemManager", NS);
    registry.Register<TouchStickManager, eng::Behavior>("TouchStickManager", NS);
    registry.Register<TouchStick, eng::Behavior>("TouchStick", NS);
}

} // namespace Tavrin
