/*
 * Enters the time manager, the flow-control actions and three of their enums into the engine's
 * shared type registry. Each type is given with its C++ base, its registered name and a common
 * namespace, while the enums are added by type alone.
 */
#include "framework/scripting/RegisterFlowTypes.h"

#include "framework/scripting/ActionActions.h"
#include "framework/scripting/ActionCancelActions.h"
#include "framework/scripting/ActionConditions.h"
#include "framework/scripting/ActionStoreRaycastMouse.h"
#include "framework/scripting/ActionTimescale.h"
#include "framework/scripting/ActionTrigger.h"

#include "framework/core/ActionComment.h"
#include "framework/core/ActionMethods.h"
#include "framework/core/ActionRestartActions.h"
#include "framework/core/IAction.h"
#include "framework/core/TimeManager.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterFlowTypes() {
    using namespace Tavrin::Core;
    constexpr const char* NS = "Tavrin.Core";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<TimeManager, eng::Behavior>("TimeManager", NS);
    // The registered name is a string of its own, so renaming the class does not change it; the
    // two must be kept in step by hand.
    registry.Register<ActionActions, IAction>("ActionActions", NS);
    registry.Register<ActionCancelActions, IAction>("ActionCancelActions", NS);
    registry.Register<ActionConditions, IAction>("ActionConditions", NS);
    registry.Register<ActionTrigger, IAction>("ActionTrigger", NS);
    registry.Register<ActionRestartActions, IAction>("ActionRestartActions", NS);
    registry.Register<ActionMethods, IAction>("ActionMethods", NS);
    registry.Register<ActionTimescale, IAction>("ActionTimescale", NS);
    registry.Register<ActionStoreRaycastMouse, IAction>("ActionStoreRaycastMouse", NS);
    registry.Register<ActionComment, IAction>("ActionComment", NS);
    // Three action classes each have an enum called Source, so each one is named through its class
    // and added separately.
    registry.AddEnum(eng::EnumOf<ActionActions::Source>());
    registry.AddEnum(eng::EnumOf<ActionCancelActions::Source>());
    registry.AddEnum(eng::EnumOf<ActionConditions::Source>());
}

} // namespace Tavrin
