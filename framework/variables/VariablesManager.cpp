/*
 * Static entry points that reach variables by name and lists by object or pointer, keeping no
 * values of their own. A variable call looks its target up afresh, in the global manager or
 * through the local utilities, then reads it, or updates it and raises the matching change event.
 * A variable that is not found gives an empty result or skips the write, while list calls mostly
 * throw when their list is missing. Reset goes straight to the stores and bypasses the setters, so
 * it raises none of the events here.
 */
#include "framework/variables/VariablesManager.h"

#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/LocalVariablesUtilities.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/Variable.h"

#include "engine/core/SceneObject.h"

#include "engine/core/StaticReset.h"
#include "engine/core/World.h"

#include <utility>

namespace Tavrin::Variables {

namespace {

// The listeners sit in a static member, which outlives a World; without this reset, callbacks
// registered in one World would still be called in the next.
const eng::StaticReset RESET_STATICS{[] { VariablesManager::events.Clear(); }};

// A null manager and an undeclared name both come back as nullptr, so the global functions have a
// single case to test.
Variable* Find(std::string_view name) {
    GlobalVariablesManager* manager = GlobalVariablesManager::Instance();
    return manager != nullptr ? manager->Get(name) : nullptr;
}

} // namespace

Boxed VariablesManager::GetGlobal(std::string_view name) {
    const Variable* variable = Find(name);
    return variable != nullptr ? variable->Get() : Boxed();
}

void VariablesManager::SetGlobal(std::string_view name, const Boxed& value) {
    Variable* variable = Find(name);
    if (variable == nullptr) return;
    // Update runs before the event so that a listener calling GetGlobal reads the new value; when
    // it throws, the event is never reached.
    variable->Update(value);
    events.OnChangeGlobal(name);
}

DataType VariablesManager::GetGlobalType(std::string_view name, bool) {
    const Variable* variable = Find(name);
    return variable != nullptr ? variable->GetType() : DataType::Null;
}

bool VariablesManager::ExistsGlobal(std::string_view name) {
    return Find(name) != nullptr;
}

void VariablesManager::Reset() {
    // Without a manager there are no globals to put back, but the local components below are still
    // reset.
    if (GlobalVariablesManager* manager = GlobalVariablesManager::Instance()) manager->ResetData();
    // A snapshot: a reset component may not change the register, but nothing here relies on that.
    std::vector<eng::Ref<LocalVariables>> registered;
    registered.reserve(LocalVariables::REGISTER.size());
    for (const auto& [gid, component] : LocalVariables::REGISTER)
        registered.push_back(component);
    // Each Ref is resolved just before its use, so a component that went away during an earlier
    // ResetData is skipped.
    for (const eng::Ref<LocalVariables>& component : registered)
        if (LocalVariables* locals = component.Get()) locals->ResetData();
}

Boxed VariablesManager::GetLocal(const eng::SceneObject* target, std::string_view name, bool inChildren) {
    const Variable* variable = LocalVariablesUtilities::Get(target, name, inChildren);
    return variable != nullptr ? variable->Get() : Boxed();
}

void VariablesManager::SetLocal(const eng::SceneObject* target, std::string_view name, const Boxed& value,
                                bool inChildren) {
    Variable* variable = LocalVariablesUtilities::Get(target, name, inChildren);
    if (variable == nullptr) return;
    variable->Update(value);
    // With `inChildren`, the variable may sit on a descendant. If `target` has instance number 7
    // and its child 9 carries "hp", the key raised is "local:7:hp", and a listener under
    // "local:9:hp" is not called.
    events.OnChangeLocal(target, name);
}

DataType VariablesManager::GetLocalType(const eng::SceneObject* target, std::string_view name, bool inChildren) {
    const Variable* variable = LocalVariablesUtilities::Get(target, name, inChildren);
    return variable != nullptr ? variable->GetType() : DataType::Null;
}

bool VariablesManager::ExistsLocal(const eng::SceneObject* target, std::string_view name, bool inChildren) {
    return LocalVariablesUtilities::Get(target, name, inChildren) != nullptr;
}

namespace {

/// The list component on `target` itself; a missing object or component is the caller's fault.
ListVariables& ListOn(const eng::SceneObject* target) {
    if (target == nullptr) throw MissingReferenceError("list variables: no scene object given");
    ListVariables* list = target->GetComponent<ListVariables>();
    if (list == nullptr) throw MissingReferenceError("list variables: '" + target->Name() + "' has no ListVariables");
    return *list;
}

// Gives the pointer overloads the same error type as ListOn. GetListCount and ListClear do not go
// through it, because they accept a null list.
ListVariables& Required(ListVariables* list) {
    if (list == nullptr) throw MissingReferenceError("list variables: no list given");
    return *list;
}

Boxed ValueOf(const Variable* item) {
    return item != nullptr ? item->Get() : Boxed();
}

} // namespace

Boxed VariablesManager::GetListItem(const eng::SceneObject* target, ListVariables::Position position,
                                    std::int32_t index) {
    return ValueOf(ListOn(target).Get(position, index));
}
Boxed VariablesManager::GetListItem(ListVariables* list, ListVariables::Position position, std::int32_t index) {
    return ValueOf(Required(list).Get(position, index));
}

std::int32_t VariablesManager::GetListCount(const eng::SceneObject* target) {
    return ListOn(target).Count();
}
std::int32_t VariablesManager::GetListCount(ListVariables* list) {
    return list != nullptr ? list->Count() : 0;
}

void VariablesManager::ListPush(const eng::SceneObject* target, std::int32_t index, const Boxed& value) {
    // The argument order flips here: index then value in this class, value then index in Push.
    ListOn(target).Push(value, index);
}
void VariablesManager::ListPush(ListVariables* list, std::int32_t index, const Boxed& value) {
    Required(list).Push(value, index);
}
void VariablesManager::ListPush(const eng::SceneObject* target, ListVariables::Position position, const Boxed& value) {
    ListOn(target).Push(value, position, 0);
}
void VariablesManager::ListPush(ListVariables* list, ListVariables::Position position, const Boxed& value) {
    Required(list).Push(value, position, 0);
}

void VariablesManager::ListRemove(const eng::SceneObject* target, std::int32_t index) {
    ListOn(target).Remove(index);
}
void VariablesManager::ListRemove(ListVariables* list, std::int32_t index) {
    Required(list).Remove(index);
}
void VariablesManager::ListRemove(const eng::SceneObject* target, ListVariables::Position position) {
    ListOn(target).Remove(position, 0);
}
void VariablesManager::ListRemove(ListVariables* list, ListVariables::Position position) {
    Required(list).Remove(position, 0);
}

void VariablesManager::ListClear(const eng::SceneObject* target) {
    // ListOn is evaluated first, so a missing object or list throws here, whereas the pointer
    // overload returns quietly on null.
    ListClear(&ListOn(target));
}
void VariablesManager::ListClear(ListVariables* list) {
    if (list == nullptr) return;
    // Going down keeps the indexes still to be visited valid: three items are removed as 2, 1, 0.
    // An empty list starts at -1 and skips the loop.
    for (std::int32_t i = list->Count() - 1; i >= 0; --i)
        list->Remove(i);
}

void VariablesManager::ObserveGlobalChange(std::string_view name) {
    // With no current World there is nobody to tell, and the change is dropped.
    if (eng::World* world = eng::World::Current()) world->Events().globalVariableChanged.Invoke(name);
}

} // namespace Tavrin::Variables
