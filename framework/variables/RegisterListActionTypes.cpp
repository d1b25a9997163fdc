/*
 * Enters the list actions in the shared type registry under one namespace, each with IAction as
 * its base, followed by the enums nested in four of them. The core types are registered first,
 * since the actions build on them. A new list action needs its own line here, and so does any enum
 * it declares.
 */
#include "framework/variables/RegisterListActionTypes.h"

#include "framework/variables/ActionListVariableAdd.h"
#include "framework/variables/ActionListVariableClear.h"
#include "framework/variables/ActionListVariableIterator.h"
#include "framework/variables/ActionListVariableLoop.h"
#include "framework/variables/ActionListVariableRemove.h"
#include "framework/variables/ActionListVariableSelect.h"

#include "framework/core/IAction.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterListActionTypes() {
    using namespace Tavrin::Variables;
    using Core::IAction;
    constexpr const char* NS = "Tavrin.Variables";
    RegisterCoreTypes();
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    // The names are plain text, so renaming a class does not change the name it is registered
    // under; the two have to be kept in step by hand.
    registry.Register<ActionListVariableAdd, IAction>("ActionListVariableAdd", NS);
    registry.Register<ActionListVariableClear, IAction>("ActionListVariableClear", NS);
    registry.Register<ActionListVariableIterator, IAction>("ActionListVariableIterator", NS);
    registry.Register<ActionListVariableLoop, IAction>("ActionListVariableLoop", NS);
    registry.Register<ActionListVariableRemove, IAction>("ActionListVariableRemove", NS);
    registry.Register<ActionListVariableSelect, IAction>("ActionListVariableSelect", NS);
    registry.AddEnum(eng::EnumOf<ActionListVariableClear::ClearType>());
    registry.AddEnum(eng::EnumOf<ActionListVariableIterator::Operation>());
    registry.AddEnum(eng::EnumOf<ActionListVariableLoop::Source>());
    registry.AddEnum(eng::EnumOf<ActionListVariableSelect::Select>());
}

} // namespace Tavrin
