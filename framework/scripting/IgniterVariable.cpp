/*
 * Subscribes to change events of one global variable, local variable or list, and executes the
 * trigger on each notification. The first frame resolves the reference and records what was
 * subscribed to; destruction undoes exactly that from the record, without resolving the reference
 * again.
 */
#include "framework/scripting/IgniterVariable.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Core {

using Variables::VariableProperty;
using Variables::VariablesManager;

void IgniterVariable::OnFirstFrame() {
    auto& events = VariablesManager::events;
    switch (variable.variableType) {
    case VariableProperty::GetVarType::GlobalVariable:
        // A copy is kept because removal needs the name used here, even if the reference is edited
        // later.
        name_ = variable.global.name;
        events.SetOnChangeGlobal({this, &IgniterVariable::OnVariableChanged}, name_);
        listening_ = Listening::Global;
        break;
    case VariableProperty::GetVarType::LocalVariable: {
        eng::SceneObject* object = variable.GetLocalVariableSceneObject(&Object());
        // An unresolved object leaves listening_ at None, so nothing is subscribed and destruction
        // has nothing to remove.
        if (object == nullptr) return;
        name_ = variable.local.name;
        objectId_ = object->InstanceId();
        events.SetOnChangeLocal({this, &IgniterVariable::OnVariableChanged}, object, name_);
        listening_ = Listening::Local;
        break;
    }
    case VariableProperty::GetVarType::ListVariable: {
        eng::SceneObject* object = variable.GetListVariableSceneObject(&Object());
        if (object == nullptr) return;
        objectId_ = object->InstanceId();
        // Listens to the list as a whole, so no name or index is recorded.
        events.StartListenListAny({this, &IgniterVariable::OnListChanged}, object);
        listening_ = Listening::List;
        break;
    }
    }
}

void IgniterVariable::OnDestroyed() {
    auto& events = VariablesManager::events;
    // Switches on the recorded kind rather than variable.variableType, which may have changed
    // since the subscription.
    switch (listening_) {
    case Listening::None:
        break;
    case Listening::Global:
        events.RemoveChangeGlobal({this, &IgniterVariable::OnVariableChanged}, name_);
        break;
    case Listening::Local:
        events.RemoveChangeLocal({this, &IgniterVariable::OnVariableChanged}, objectId_, name_);
        break;
    case Listening::List:
        events.StopListenListAny({this, &IgniterVariable::OnListChanged}, objectId_);
        break;
    }
    listening_ = Listening::None;
}

void IgniterVariable::OnVariableChanged(std::string_view) {
    // A change can still be notified between the igniter's destruction and the removal of its
    // subscription; it must not fire then.
    if (!IsDestroyed()) ExecuteTrigger();
}

void IgniterVariable::OnListChanged(std::int32_t, const Variables::Boxed&, const Variables::Boxed&) {
    if (!IsDestroyed()) ExecuteTrigger();
}

} // namespace Tavrin::Core
