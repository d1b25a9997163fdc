#include "game/levels/RegisterLevelsTypes.h"

#include "game/levels/InitGlobalVars.h"
#include "game/levels/InıtPlayerRefs.h"

#include "framework/core/IAction.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterLevelsTypes() {
    Tavrin::RegisterCoreTypes(); // the action base first
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<InıtPlayerRefs, eng::Behavior>("InıtPlayerRefs", "");
    registry.Register<Tavrin::Core::InitGlobalVars, Tavrin::Core::IAction>("InitGlobalVars", "Tavrin.Core");
}
