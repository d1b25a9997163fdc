/*
 * Fills the engine's type registry with the actions that change or print variables, the conditions
 * that test them, and the enums nested in those classes. Each Register call ties a type to its
 * base and its text name. Families run base first: the arithmetic operations, then the
 * assignments, then the typed comparisons. The registry singleton is the only state touched, and
 * nothing here is read back from it.
 */
#include "framework/scripting/RegisterVariableActionTypes.h"

#include "framework/scripting/ActionVariableAdd.h"
#include "framework/scripting/ActionVariableDebug.h"
#include "framework/scripting/ActionVariableDivide.h"
#include "framework/scripting/ActionVariableMath.h"
#include "framework/scripting/ActionVariableMultiply.h"
#include "framework/scripting/ActionVariableOperationBase.h"
#include "framework/scripting/ActionVariableRandom.h"
#include "framework/scripting/ActionVariableSubtract.h"
#include "framework/scripting/ActionVariablesAssignBool.h"
#include "framework/scripting/ActionVariablesAssignColor.h"
#include "framework/scripting/ActionVariablesAssignNumber.h"
#include "framework/scripting/ActionVariablesAssignSceneObject.h"
#include "framework/scripting/ActionVariablesAssignSprite.h"
#include "framework/scripting/ActionVariablesAssignString.h"
#include "framework/scripting/ActionVariablesAssignTexture2D.h"
#include "framework/scripting/ActionVariablesAssignVector2.h"
#include "framework/scripting/ActionVariablesAssignVector3.h"
#include "framework/scripting/ActionVariablesReset.h"
#include "framework/scripting/ActionVariablesToggleBool.h"
#include "framework/scripting/ConditionListVariableCount.h"
#include "framework/scripting/ConditionSceneObjectInList.h"
#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/ConditionVariableBool.h"
#include "framework/scripting/ConditionVariableColor.h"
#include "framework/scripting/ConditionVariableNumber.h"
#include "framework/scripting/ConditionVariableSceneObject.h"
#include "framework/scripting/ConditionVariableSprite.h"
#include "framework/scripting/ConditionVariableString.h"
#include "framework/scripting/ConditionVariableTexture2D.h"
#include "framework/scripting/ConditionVariableVector2.h"
#include "framework/scripting/ConditionVariableVector3.h"
#include "framework/scripting/IActionVariablesAssign.h"

#include "framework/core/IAction.h"
#include "framework/core/ICondition.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// IAction and ICondition serve here only as bases and are not registered by this function, so they
// have to be in the registry before it runs. A new action or condition in this namespace needs its
// own line below, placed after the line of its base.
void RegisterVariableActionTypes() {
    using namespace Tavrin::Variables;
    using Core::IAction;
    using Core::ICondition;
    // One constant feeds every Register call, so the types cannot drift apart in namespace. It is
    // the dotted text form, not the C++ spelling Tavrin::Variables.
    constexpr const char* NS = "Tavrin.Variables";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();

    // Base of the four arithmetic actions that follow. It goes in first because each of them names
    // it as its base.
    registry.Register<ActionVariableOperationBase, IAction>("ActionVariableOperationBase", NS);
    registry.Register<ActionVariableAdd, ActionVariableOperationBase>("ActionVariableAdd", NS);
    registry.Register<ActionVariableSubtract, ActionVariableOperationBase>("ActionVariableSubtract", NS);
    registry.Register<ActionVariableMultiply, ActionVariableOperationBase>("ActionVariableMultiply", NS);
    registry.Register<ActionVariableDivide, ActionVariableOperationBase>("ActionVariableDivide", NS);
    // Hangs directly under IAction, not under ActionVariableOperationBase, so a lookup by that
    // base covers add, subtract, multiply and divide but not this one.
    registry.Register<ActionVariableMath, IAction>("ActionVariableMath", NS);
    registry.Register<ActionVariableRandom, IAction>("ActionVariableRandom", NS);
    // No namespace is passed for an enum: its EnumInfo already carries a name of its own along
    // with the pairs of text and number. Each AddEnum call here follows the registration of the
    // class that holds the enum.
    registry.AddEnum(eng::EnumOf<ActionVariableRandom::Step>());
    registry.Register<ActionVariableDebug, IAction>("ActionVariableDebug", NS);
    registry.Register<ActionVariablesReset, IAction>("ActionVariablesReset", NS);
    registry.Register<ActionVariablesToggleBool, IAction>("ActionVariablesToggleBool", NS);

    // Common base of the nine assign actions below, one for each kind of value.
    registry.Register<IActionVariablesAssign, IAction>("IActionVariablesAssign", NS);
    // ValueFrom belongs to the base, so this one entry serves all nine assign actions.
    registry.AddEnum(eng::EnumOf<IActionVariablesAssign::ValueFrom>());
    registry.Register<ActionVariablesAssignBool, IActionVariablesAssign>("ActionVariablesAssignBool", NS);
    registry.Register<ActionVariablesAssignNumber, IActionVariablesAssign>("ActionVariablesAssignNumber", NS);
    registry.Register<ActionVariablesAssignColor, IActionVariablesAssign>("ActionVariablesAssignColor", NS);
    registry.Register<ActionVariablesAssignSprite, IActionVariablesAssign>("ActionVariablesAssignSprite", NS);
    registry.Register<ActionVariablesAssignTexture2D, IActionVariablesAssign>("ActionVariablesAssignTexture2D", NS);
    registry.Register<ActionVariablesAssignString, IActionVariablesAssign>("ActionVariablesAssignString", NS);
    registry.Register<ActionVariablesAssignSceneObject, IActionVariablesAssign>("ActionVariablesAssignSceneObject", NS);
    registry.Register<ActionVariablesAssignVector2, IActionVariablesAssign>("ActionVariablesAssignVector2", NS);
    registry.Register<ActionVariablesAssignVector3, IActionVariablesAssign>("ActionVariablesAssignVector3", NS);

    // Common base of the nine typed comparisons, which in turn hangs under ICondition.
    registry.Register<ConditionVariable, ICondition>("ConditionVariable", NS);
    registry.AddEnum(eng::EnumOf<ConditionVariable::Comparison>());
    registry.Register<ConditionVariableBool, ConditionVariable>("ConditionVariableBool", NS);
    registry.Register<ConditionVariableNumber, ConditionVariable>("ConditionVariableNumber", NS);
    registry.Register<ConditionVariableString, ConditionVariable>("ConditionVariableString", NS);
    registry.Register<ConditionVariableColor, ConditionVariable>("ConditionVariableColor", NS);
    registry.Register<ConditionVariableVector2, ConditionVariable>("ConditionVariableVector2", NS);
    registry.Register<ConditionVariableVector3, ConditionVariable>("ConditionVariableVector3", NS);
    registry.Register<ConditionVariableSceneObject, ConditionVariable>("ConditionVariableSceneObject", NS);
    registry.Register<ConditionVariableSprite, ConditionVariable>("ConditionVariableSprite", NS);
    registry.Register<ConditionVariableTexture2D, ConditionVariable>("ConditionVariableTexture2D", NS);
    // The two list conditions derive from ICondition directly and share nothing with
    // ConditionVariable in the registry.
    registry.Register<ConditionListVariableCount, ICondition>("ConditionListVariableCount", NS);
    // A different enum from ConditionVariable::Comparison in spite of the shared short name, so it
    // needs an entry of its own.
    registry.AddEnum(eng::EnumOf<ConditionListVariableCount::Comparison>());
    registry.Register<ConditionSceneObjectInList, ICondition>("ConditionSceneObjectInList", NS);
}

} // namespace Tavrin
