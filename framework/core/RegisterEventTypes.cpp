/*
 * Adds the event bus, the action that dispatches events and the save/load manager to the engine's
 * type registry, once the core types are there.
 */
#include "framework/core/RegisterEventTypes.h"

#include "framework/core/ActionDispatchEvent.h"
#include "framework/core/EventDispatchManager.h"
#include "framework/core/IAction.h"
#include "framework/core/RegisterCoreTypes.h"
#include "framework/core/SaveLoadManager.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterEventTypes() {
    using namespace Tavrin::Core;
    constexpr const char* NS = "Tavrin.Core";
    // ActionDispatchEvent names IAction as its base, and IAction is registered by this call.
    RegisterCoreTypes();
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<EventDispatchManager, eng::Behavior>("EventDispatchManager", NS);
    registry.Register<ActionDispatchEvent, IAction>("ActionDispatchEvent", NS);
    registry.Register<SaveLoadManager, eng::Behavior>("SaveLoadManager", NS);
}

} // namespace Tavrin
