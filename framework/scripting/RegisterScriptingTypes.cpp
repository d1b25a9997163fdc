/*
 * Fills the engine's shared type registry for the scripting layer and is the place where the
 * registration order is decided. The core and variables types go first, then the conditions,
 * triggers and igniters under "Tavrin.Core", then the list variable actions under
 * "Tavrin.Variables". The flow, variable action and save types follow through functions of their
 * own. Bases are registered ahead of the types that name them, so a new type belongs after its
 * base, together with any enum it brings.
 */
#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/scripting/ActionListVariableAdd.h"
#include "framework/scripting/ActionListVariableClear.h"
#include "framework/scripting/ActionListVariableIterator.h"
#include "framework/scripting/ActionListVariableLoop.h"
#include "framework/scripting/ActionListVariableRemove.h"
#include "framework/scripting/ActionListVariableSelect.h"
#include "framework/scripting/Clause.h"
#include "framework/scripting/ConditionActiveObject.h"
#include "framework/scripting/ConditionEnabledComponent.h"
#include "framework/scripting/ConditionExistsObject.h"
#include "framework/scripting/ConditionInputKey.h"
#include "framework/scripting/ConditionPattern.h"
#include "framework/scripting/ConditionRigidbody.h"
#include "framework/scripting/ConditionSceneLoaded.h"
#include "framework/scripting/ConditionSimple.h"
#include "framework/scripting/ConditionTag.h"
#include "framework/scripting/Conditions.h"
#include "framework/scripting/IConditionsList.h"
#include "framework/scripting/IHPBehaviour.h"
#include "framework/scripting/Igniter.h"
#include "framework/scripting/IgniterEventReceive.h"
#include "framework/scripting/IgniterInvoke.h"
#include "framework/scripting/IgniterKeys.h"
#include "framework/scripting/IgniterOnDisable.h"
#include "framework/scripting/IgniterOnEnable.h"
#include "framework/scripting/IgniterPointer.h"
#include "framework/scripting/IgniterRules.h"
#include "framework/scripting/IgniterStart.h"
#include "framework/scripting/IgniterVariable.h"
#include "framework/scripting/IgniterVolumes.h"
#include "framework/scripting/RegisterFlowTypes.h"
#include "framework/scripting/RegisterSaveTypes.h"
#include "framework/scripting/RegisterVariableActionTypes.h"
#include "framework/scripting/TargetDirection.h"
#include "framework/scripting/TargetPosition.h"
#include "framework/scripting/TargetSceneObject.h"
#include "framework/scripting/Trigger.h"

#include "framework/variables/RegisterVariablesTypes.h"

#include "framework/core/IAction.h"
#include "framework/core/ICondition.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyCode.h"

namespace Tavrin {

void RegisterScriptingTypes() {
    // These two calls stay first because the types below build on what they register: ICondition
    // and IAction are used as bases in this function but are not registered in its body.
    RegisterCoreTypes();
    RegisterVariablesTypes();
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    {
        using namespace Tavrin::Core;
        // Each block has its own NS and its own using directives, so the same short name can stand
        // for "Tavrin.Core" here and for "Tavrin.Variables" further down without a clash.
        constexpr const char* NS = "Tavrin.Core";
        registry.Register<IConditionsList, eng::Behavior>("IConditionsList", NS);
        registry.Register<Clause, eng::Behavior>("Clause", NS);
        registry.Register<Conditions, eng::Behavior>("Conditions", NS);
        // The condition classes name ICondition as their base, unlike the three containers above,
        // which are registered directly as behaviors.
        registry.Register<ConditionSimple, ICondition>("ConditionSimple", NS);
        registry.Register<ConditionPattern, ICondition>("ConditionPattern", NS);
        registry.Register<ConditionSceneLoaded, ICondition>("ConditionSceneLoaded", NS);
        registry.Register<ConditionActiveObject, ICondition>("ConditionActiveObject", NS);
        registry.Register<ConditionEnabledComponent, ICondition>("ConditionEnabledComponent", NS);
        registry.Register<ConditionExistsObject, ICondition>("ConditionExistsObject", NS);
        registry.Register<ConditionTag, ICondition>("ConditionTag", NS);
        registry.Register<ConditionRigidbody, ICondition>("ConditionRigidbody", NS);
        // Registering a class and adding its enum are separate calls, so a condition that gains an
        // enum needs a second line like this one.
        registry.AddEnum(eng::EnumOf<ConditionRigidbody::Condition>());
        registry.Register<ConditionInputKey, ICondition>("ConditionInputKey", NS);
        registry.Register<ConditionInputMouse, ICondition>("ConditionInputMouse", NS);
        // ConditionInputState is named without a class in front, unlike the Button enum on the
        // next line, which belongs to ConditionInputMouse.
        registry.AddEnum(eng::EnumOf<ConditionInputState>());
        registry.AddEnum(eng::EnumOf<ConditionInputMouse::Button>());
        registry.AddEnum(eng::EnumOf<ConditionPattern::Value>());
        registry.AddEnum(eng::EnumOf<ConditionEnabledComponent::State>());
        // Three different enums share the short name Target; the class in front is what keeps them
        // apart.
        registry.AddEnum(eng::EnumOf<TargetSceneObject::Target>());
        registry.AddEnum(eng::EnumOf<TargetPosition::Target>());
        registry.AddEnum(eng::EnumOf<TargetDirection::Target>());
        registry.Register<Trigger, eng::Behavior>("Trigger", NS);
        // Must stay ahead of the igniters below and of the RegisterSaveTypes call, since
        // IgniterOnSave and IgniterOnLoad name it as their base too.
        registry.Register<Igniter, eng::Behavior>("Igniter", NS);
        registry.Register<IgniterStart, Igniter>("IgniterStart", NS);
        registry.Register<IgniterOnEnable, Igniter>("IgniterOnEnable", NS);
        registry.Register<IgniterOnDisable, Igniter>("IgniterOnDisable", NS);
        registry.Register<IgniterInvoke, Igniter>("IgniterInvoke", NS);
        registry.Register<IgniterVariable, Igniter>("IgniterVariable", NS);
        registry.Register<IgniterEventReceive, Igniter>("IgniterEventReceive", NS);
        // One header can declare several igniters, so including it is not enough: each class needs
        // its own line here to be registered. IgniterVolumes.h, for example, accounts for thirteen
        // lines, from IgniterPlayerEnter to IgniterCollisionExitTag.
        registry.Register<IgniterKeyDown, Igniter>("IgniterKeyDown", NS);
        registry.Register<IgniterKeyUp, Igniter>("IgniterKeyUp", NS);
        registry.Register<IgniterWhileKeyDown, Igniter>("IgniterWhileKeyDown", NS);
        registry.Register<IgniterKeyHold, Igniter>("IgniterKeyHold", NS);
        registry.Register<IgniterMouseDown, Igniter>("IgniterMouseDown", NS);
        registry.Register<IgniterMouseUp, Igniter>("IgniterMouseUp", NS);
        registry.Register<IgniterWhileMouseDown, Igniter>("IgniterWhileMouseDown", NS);
        registry.Register<IgniterMouseEnter, Igniter>("IgniterMouseEnter", NS);
        registry.Register<IgniterMouseExit, Igniter>("IgniterMouseExit", NS);
        registry.Register<IgniterOnMouseEnterUI, Igniter>("IgniterOnMouseEnterUI", NS);
        registry.Register<IgniterOnMouseExitUI, Igniter>("IgniterOnMouseExitUI", NS);
        registry.Register<IgniterHoverPressKey, Igniter>("IgniterHoverPressKey", NS);
        registry.Register<IgniterHoverHoldKey, Igniter>("IgniterHoverHoldKey", NS);
        registry.Register<IgniterCursorRaycast, Igniter>("IgniterCursorRaycast", NS);
        registry.Register<IgniterMouseLeftClick, Igniter>("IgniterMouseLeftClick", NS);
        registry.Register<IgniterMouseRightClick, Igniter>("IgniterMouseRightClick", NS);
        registry.Register<IgniterMouseMiddleClick, Igniter>("IgniterMouseMiddleClick", NS);
        registry.Register<IgniterMouseHoldLeft, Igniter>("IgniterMouseHoldLeft", NS);
        registry.Register<IgniterMouseHoldRight, Igniter>("IgniterMouseHoldRight", NS);
        registry.Register<IgniterMouseHoldMiddle, Igniter>("IgniterMouseHoldMiddle", NS);
        registry.Register<IgniterRaycastMousePosition, Igniter>("IgniterRaycastMousePosition", NS);
        registry.Register<IgniterVisible, Igniter>("IgniterVisible", NS);
        registry.Register<IgniterInvisible, Igniter>("IgniterInvisible", NS);
        // The volume and collision igniters are registered directly under Igniter, although in C++
        // they derive from it through IgniterContact and, for those with stores,
        // IgniterContactStores. These two helper classes get no line in this block, so the
        // registered hierarchy is flatter than the C++ one.
        registry.Register<IgniterPlayerEnter, Igniter>("IgniterPlayerEnter", NS);
        registry.Register<IgniterPlayerExit, Igniter>("IgniterPlayerExit", NS);
        registry.Register<IgniterPlayerEnterPressKey, Igniter>("IgniterPlayerEnterPressKey", NS);
        registry.Register<IgniterPlayerStayTimeout, Igniter>("IgniterPlayerStayTimeout", NS);
        registry.Register<IgniterTriggerEnter, Igniter>("IgniterTriggerEnter", NS);
        registry.Register<IgniterTriggerEnterTag, Igniter>("IgniterTriggerEnterTag", NS);
        registry.Register<IgniterTriggerExit, Igniter>("IgniterTriggerExit", NS);
        registry.Register<IgniterTriggerExitTag, Igniter>("IgniterTriggerExitTag", NS);
        registry.Register<IgniterTriggerStayTimeout, Igniter>("IgniterTriggerStayTimeout", NS);
        registry.Register<IgniterCollisionEnter, Igniter>("IgniterCollisionEnter", NS);
        registry.Register<IgniterCollisionEnterTag, Igniter>("IgniterCollisionEnterTag", NS);
        // In C++ this class derives from IgniterCollisionEnter and takes its fields and its
        // handler from there, yet it is registered as a sibling with Igniter as its base. The
        // tagged pair is handled the same way.
        registry.Register<IgniterCollisionExit, Igniter>("IgniterCollisionExit", NS);
        registry.Register<IgniterCollisionExitTag, Igniter>("IgniterCollisionExitTag", NS);
        // An engine enum, not one of this namespace; igniter fields such as keyCode of
        // IgniterPlayerEnterPressKey have this type.
        registry.AddEnum(eng::EnumOf<eng::KeyCode>());
        registry.AddEnum(eng::EnumOf<IgniterMouseButton>());
        registry.AddEnum(eng::EnumOf<IgniterPointerButton>());
        registry.AddEnum(eng::EnumOf<TimeMode>());
        // KeyHoldRule and PointerHoldRule each have a ReleaseType. They are named through their
        // rule, not through an igniter, because the rule classes hold the settings, as StayRule
        // holds the duration for the stay igniters.
        registry.AddEnum(eng::EnumOf<KeyHoldRule::ReleaseType>());
        registry.AddEnum(eng::EnumOf<PointerHoldRule::ReleaseType>());
        registry.AddEnum(eng::EnumOf<ClickRule::ClickType>());
        registry.AddEnum(eng::EnumOf<Trigger::Platforms>());
        registry.AddEnum(eng::EnumOf<Trigger::ItemOpts>());
        // Neither an igniter nor a condition: it is registered directly as a behavior, so its
        // place in this block does not depend on the lines above.
        registry.Register<IHPBehaviour, eng::Behavior>("IHPBehaviour", NS);
    }
    {
        using namespace Tavrin::Variables;
        using Core::IAction;
        // The using directive for Core ended with the block above, so IAction is brought in by
        // name for the registrations below.
        constexpr const char* NS = "Tavrin.Variables";
        // The namespace given is that of the action, not of its base: the list actions go under
        // "Tavrin.Variables" while IAction itself belongs to Core.
        registry.Register<ActionListVariableAdd, IAction>("ActionListVariableAdd", NS);
        registry.Register<ActionListVariableClear, IAction>("ActionListVariableClear", NS);
        registry.Register<ActionListVariableIterator, IAction>("ActionListVariableIterator", NS);
        registry.Register<ActionListVariableLoop, IAction>("ActionListVariableLoop", NS);
        registry.Register<ActionListVariableRemove, IAction>("ActionListVariableRemove", NS);
        registry.Register<ActionListVariableSelect, IAction>("ActionListVariableSelect", NS);
        // Four of the six list actions have an enum added here, each under a different short name;
        // ActionListVariableAdd and ActionListVariableRemove add none.
        registry.AddEnum(eng::EnumOf<ActionListVariableClear::ClearType>());
        registry.AddEnum(eng::EnumOf<ActionListVariableIterator::Operation>());
        registry.AddEnum(eng::EnumOf<ActionListVariableLoop::Source>());
        registry.AddEnum(eng::EnumOf<ActionListVariableSelect::Select>());
    }
    // The remaining groups run after both blocks, when the bases they share with this function are
    // in place. Moving RegisterSaveTypes above the first block would name Igniter as a base before
    // its own registration.
    RegisterFlowTypes();
    RegisterVariableActionTypes();
    RegisterSaveTypes();
}

} // namespace Tavrin
