#include "framework/core/RegisterCoreTypes.h"

#include "framework/core/ActionDebugMessage.h"
#include "framework/core/ActionWait.h"
#include "framework/core/Actions.h"
#include "framework/core/Clause.h"
#include "framework/core/ConditionActiveObject.h"
#include "framework/core/ConditionEnabledComponent.h"
#include "framework/core/ConditionExistsObject.h"
#include "framework/core/ConditionInputKey.h"
#include "framework/core/ConditionPattern.h"
#include "framework/core/ConditionRigidbody.h"
#include "framework/core/ConditionSceneLoaded.h"
#include "framework/core/ConditionSimple.h"
#include "framework/core/ConditionTag.h"
#include "framework/core/Conditions.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/DatabaseGeneral.h"
#include "framework/core/Easing.h"
#include "framework/core/EventSystemManager.h"
#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"
#include "framework/core/IAction.h"
#include "framework/core/IActionsList.h"
#include "framework/core/ICondition.h"
#include "framework/core/IConditionsList.h"
#include "framework/core/IHPBehaviour.h"
#include "framework/core/Igniter.h"
#include "framework/core/IgniterEventReceive.h"
#include "framework/core/IgniterInvoke.h"
#include "framework/core/IgniterKeys.h"
#include "framework/core/IgniterOnDisable.h"
#include "framework/core/IgniterOnEnable.h"
#include "framework/core/IgniterPointer.h"
#include "framework/core/IgniterRules.h"
#include "framework/core/IgniterStart.h"
#include "framework/core/IgniterVolumes.h"
#include "framework/core/TargetDirection.h"
#include "framework/core/TargetPosition.h"
#include "framework/core/TargetSceneObject.h"
#include "framework/core/TavrinStandaloneInputModule.h"
#include "framework/core/TouchStick.h"
#include "framework/core/TouchStickManager.h"
#include "framework/core/TouchStickMode.h"
#include "framework/core/Trigger.h"

#include "engine/core/TypeRegistry.h"
#include "engine/pointer/PointerTypes.h"

namespace Tavrin {

void RegisterCoreTypes() {
    using namespace Tavrin::Core;
    constexpr const char* NS = "Tavrin.Core";
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();

    registry.Register<CoroutinesManager, eng::Behavior>("CoroutinesManager", NS);

    registry.Register<IAction, eng::Behavior>("IAction", NS);
    registry.Register<IActionsList, eng::Behavior>("IActionsList", NS);
    registry.Register<Actions, eng::Behavior>("Actions", NS);
    registry.Register<ActionWait, IAction>("ActionWait", NS);
    registry.Register<ActionDebugMessage, IAction>("ActionDebugMessage", NS);
    registry.AddEnum(eng::EnumOf<ActionDebugMessage::LogType>());

    registry.Register<ICondition, eng::Behavior>("ICondition", NS);
    registry.Register<IConditionsList, eng::Behavior>("IConditionsList", NS);
    registry.Register<Clause, eng::Behavior>("Clause", NS);
    registry.Register<Conditions, eng::Behavior>("Conditions", NS);
    registry.Register<ConditionSimple, ICondition>("ConditionSimple", NS);
    registry.Register<ConditionPattern, ICondition>("ConditionPattern", NS);
    registry.Register<ConditionSceneLoaded, ICondition>("ConditionSceneLoaded", NS);
    registry.Register<ConditionActiveObject, ICondition>("ConditionActiveObject", NS);
    registry.Register<ConditionEnabledComponent, ICondition>("ConditionEnabledComponent", NS);
    registry.Register<ConditionExistsObject, ICondition>("ConditionExistsObject", NS);
    registry.Register<ConditionTag, ICondition>("ConditionTag", NS);
    registry.Register<ConditionRigidbody, ICondition>("ConditionRigidbody", NS);
    registry.AddEnum(eng::EnumOf<ConditionRigidbody::Condition>());
    registry.Register<ConditionInputKey, ICondition>("ConditionInputKey", NS);
    registry.Register<ConditionInputMouse, ICondition>("ConditionInputMouse", NS);
    registry.AddEnum(eng::EnumOf<ConditionInputState>());
    registry.AddEnum(eng::EnumOf<ConditionInputMouse::Button>());
    registry.AddEnum(eng::EnumOf<ConditionPattern::Value>());
    registry.AddEnum(eng::EnumOf<ConditionEnabledComponent::State>());
    registry.AddEnum(eng::EnumOf<TargetSceneObject::Target>());
    registry.AddEnum(eng::EnumOf<TargetPosition::Target>());
    registry.AddEnum(eng::EnumOf<TargetDirection::Target>());

    registry.Register<Trigger, eng::Behavior>("Trigger", NS);
    registry.Register<Igniter, eng::Behavior>("Igniter", NS);
    registry.Register<IgniterStart, Igniter>("IgniterStart", NS);
    registry.Register<IgniterOnEnable, Igniter>("IgniterOnEnable", NS);
    registry.Register<IgniterOnDisable, Igniter>("IgniterOnDisable", NS);
    registry.Register<IgniterInvoke, Igniter>("IgniterInvoke", NS);
    registry.Register<IgniterEventReceive, Igniter>("IgniterEventReceive", NS);
    registry.Register<IgniterKeyDown, Igniter>("IgniterKeyDown", NS);
    registry.Register<IgniterKeyUp, Igniter>("IgniterKeyUp", NS);
    registry.Register<IgniterWhileKeyDown, Igniter>("IgniterWhileKeyDown", NS);
    registry.Register<IgniterKeyHold, Igniter>("IgniterKeyHold", NS);
    registry.Register<IgniterMouseDown, Igniter>("IgniterMouseDown", NS);
    registry.Register<IgniterMouseUp, Igniter>("IgniterMouseUp", NS);
    registry.Register<IgniterWhileMouseDown, Igniter>("IgniterWhileMouseDown", NS);
    registry.Register<IgniterMouseEnter, Igniter>("IgniterMouseEnter", NS);
    registry.Register<IgniterMouseExit, Igniter>("IgniterMouseExit", NS);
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
    registry.Register<IgniterCollisionExit, Igniter>("IgniterCollisionExit", NS);
    registry.Register<IgniterCollisionExitTag, Igniter>("IgniterCollisionExitTag", NS);
    registry.AddEnum(eng::EnumOf<eng::KeyCode>());
    registry.AddEnum(eng::EnumOf<IgniterMouseButton>());
    registry.AddEnum(eng::EnumOf<IgniterPointerButton>());
    registry.AddEnum(eng::EnumOf<TimeMode>());
    registry.AddEnum(eng::EnumOf<KeyHoldRule::ReleaseType>());
    registry.AddEnum(eng::EnumOf<PointerHoldRule::ReleaseType>());
    registry.AddEnum(eng::EnumOf<ClickRule::ClickType>());
    registry.AddEnum(eng::EnumOf<Trigger::Platforms>());
    registry.AddEnum(eng::EnumOf<Trigger::ItemOpts>());

    registry.Register<IHPBehaviour, eng::Behavior>("IHPBehaviour", NS);
    registry.Register<HookPlayer, eng::Behavior>("HookPlayer", NS);
    registry.Register<HookCamera, eng::Behavior>("HookCamera", NS);

    registry.AddEnum(eng::EnumOf<DatabaseGeneral::GENERAL_SCREEN_SPACE>());
    registry.AddEnum(eng::EnumOf<TouchStickMode>());
    registry.AddEnum(eng::EnumOf<Easing::EaseType>());

    eng::RegisterPointerTypes(); // the engine's module and raycasters, which the input managers add
    registry.Register<TavrinStandaloneInputModule, eng::StandaloneInputModule>("TavrinStandaloneInputModule", NS);
    registry.Register<EventSystemManager, eng::Behavior>("EventSystemManager", NS);
    registry.Register<TouchStickManager, eng::Behavior>("TouchStickManager", NS);
    registry.Register<TouchStick, eng::Behavior>("TouchStick", NS);
}

} // namespace Tavrin
