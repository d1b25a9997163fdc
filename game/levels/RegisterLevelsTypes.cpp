#include "game/levels/RegisterLevelsTypes.h"

#include "game/levels/InitGlobalVars.h"
#include "game/levels/InıtPlayerRefs.h"
#include "game/levels/MoveIntroCam.h"
#include "game/levels/MoveIntroCamToParent.h"

#include "framework/core/IAction.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterLevelsTypes() {
    Tavrin::RegisterCoreTypes(); // the action base first
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<InıtPlayerRefs, eng::Behavior>("InıtPlayerRefs", "");
    registry.Register<Tavrin::Core::InitGlobalVars, Tavrin::Core::IAction>("InitGlobalVars", "Tavrin.Core");
    registry.Register<Tavrin::Core::MoveIntroCam, Tavrin::Core::IAction>("MoveIntroCam", "Tavrin.Core");
    registry.Register<Tavrin::Core::MoveIntroCamToParent, Tavrin::Core::IAction>("MoveIntroCamToParent", "Tavrin.Core");
}
