/*
 * Routes change notifications for variables and lists to the handlers registered for them. Global
 * and local variables share one map of text keys, while lists have a map for each kind of change
 * and one for any change. Registering and raising build the key with the same functions, so a
 * handler is found only under the exact name or object it was registered for. Handlers stay until
 * they are removed or Clear runs, so a listener must remove itself before it goes away.
 */
#include "framework/variables/VariablesEvents.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/NumberText.h"
#include "engine/core/SceneObject.h"

#include <utility>

namespace Tavrin::Variables {

void VariablesEvents::SetOnChangeGlobal(Action action, std::string_view variableID) {
    // Looks up by the view first, so a std::string is built only when the name has no entry yet.
    auto it = onVariableChange.find(variableID);
    if (it == onVariableChange.end()) it = onVariableChange.try_emplace(std::string(variableID)).first;
    it->second.Add(std::move(action));
}

// Removing takes out the handler but leaves the entry in the map; an unknown name is ignored.
void VariablesEvents::RemoveChangeGlobal(const Action& action, std::string_view variableID) {
    if (auto it = onVariableChange.find(variableID); it != onVariableChange.end()) it->second.Remove(action);
}

void VariablesEvents::OnChangeGlobal(std::string_view variableID) {
    if (auto it = onVariableChange.find(variableID); it != onVariableChange.end()) it->second.Invoke(variableID);
    // Runs after the handlers, and also when the name has none, so the manager sees each global
    // change raised here.
    VariablesManager::ObserveGlobalChange(variableID);
}

std::string VariablesEvents::LocalKey(const eng::SceneObject& sceneObject, std::string_view variableID) {
    return LocalKey(sceneObject.InstanceId(), variableID);
}

// Instance 42 and "score" give "local:42:score". The prefix sets these keys apart from plain
// global names in the shared map, and the colon ends the number: instance 1 with "23" and instance
// 12 with "3" do not collide.
std::string VariablesEvents::LocalKey(std::uint64_t instanceId, std::string_view variableID) {
    std::string key = "local:";
    key += eng::FormatInteger(static_cast<std::int64_t>(instanceId));
    key += ':';
    key += variableID;
    return key;
}

std::string VariablesEvents::ListKey(const eng::SceneObject& sceneObject) {
    return ListKey(sceneObject.InstanceId());
}

// Holds the instance number alone, as "list:42", so listeners hear about all items of that
// object's list; the index passed to them tells which one changed.
std::string VariablesEvents::ListKey(std::uint64_t instanceId) {
    return "list:" + eng::FormatInteger(static_cast<std::int64_t>(instanceId));
}

void VariablesEvents::SetOnChangeLocal(Action action, const eng::SceneObject* sceneObject,
                                       std::string_view variableID) {
    // Without an object there is no key, so the handler is dropped and the caller is not told.
    if (sceneObject == nullptr) return;
    onVariableChange[LocalKey(*sceneObject, variableID)].Add(std::move(action));
}

void VariablesEvents::RemoveChangeLocal(const Action& action, const eng::SceneObject* sceneObject,
                                        std::string_view variableID) {
    if (sceneObject == nullptr) return;
    if (auto it = onVariableChange.find(LocalKey(*sceneObject, variableID)); it != onVariableChange.end())
        it->second.Remove(action);
}

// Needs only the number, so a handler can still be removed after its object is gone.
void VariablesEvents::RemoveChangeLocal(const Action& action, std::uint64_t instanceId, std::string_view variableID) {
    if (auto it = onVariableChange.find(LocalKey(instanceId, variableID)); it != onVariableChange.end())
        it->second.Remove(action);
}

void VariablesEvents::OnChangeLocal(const eng::SceneObject* sceneObject, std::string_view variableID) {
    if (sceneObject == nullptr) return;
    // Handlers receive the plain variable name, not the composed key, so they can compare it with
    // the name they watch.
    if (auto it = onVariableChange.find(LocalKey(*sceneObject, variableID)); it != onVariableChange.end())
        it->second.Invoke(variableID);
}

// Shared by the four kinds of list listeners; the map passed in decides which changes the handler
// hears.
void VariablesEvents::Listen(ListMap& map, ListAction action, const eng::SceneObject* sceneObject) {
    if (sceneObject == nullptr) return;
    map[ListKey(*sceneObject)].Add(std::move(action));
}

void VariablesEvents::StopListen(ListMap& map, const ListAction& action, const eng::SceneObject* sceneObject) {
    if (sceneObject == nullptr) return;
    if (auto it = map.find(ListKey(*sceneObject)); it != map.end()) it->second.Remove(action);
}

// Takes a finished key, so one change builds it once for both maps it is raised in.
void VariablesEvents::Raise(ListMap& map, std::string_view key, std::int32_t index, const Boxed& prev,
                            const Boxed& next) {
    if (auto it = map.find(key); it != map.end()) it->second.Invoke(index, prev, next);
}

void VariablesEvents::StopListenListAny(const ListAction& action, std::uint64_t instanceId) {
    if (auto it = onListAny.find(ListKey(instanceId)); it != onListAny.end()) it->second.Remove(action);
}

void VariablesEvents::StartListenListAny(ListAction action, const eng::SceneObject* sceneObject) {
    Listen(onListAny, std::move(action), sceneObject);
}
void VariablesEvents::StartListenListChg(ListAction action, const eng::SceneObject* sceneObject) {
    Listen(onListChg, std::move(action), sceneObject);
}
void VariablesEvents::StartListenListAdd(ListAction action, const eng::SceneObject* sceneObject) {
    Listen(onListAdd, std::move(action), sceneObject);
}
void VariablesEvents::StartListenListRmv(ListAction action, const eng::SceneObject* sceneObject) {
    Listen(onListRmv, std::move(action), sceneObject);
}
void VariablesEvents::StopListenListAny(const ListAction& action, const eng::SceneObject* sceneObject) {
    StopListen(onListAny, action, sceneObject);
}
void VariablesEvents::StopListenListChg(const ListAction& action, const eng::SceneObject* sceneObject) {
    StopListen(onListChg, action, sceneObject);
}
void VariablesEvents::StopListenListAdd(const ListAction& action, const eng::SceneObject* sceneObject) {
    StopListen(onListAdd, action, sceneObject);
}
void VariablesEvents::StopListenListRmv(const ListAction& action, const eng::SceneObject* sceneObject) {
    StopListen(onListRmv, action, sceneObject);
}

// An added item has no previous value, so handlers get none for it. Those for additions run before
// those for any change, and a handler registered for both is called twice.
void VariablesEvents::OnListAdd(const eng::SceneObject* sceneObject, std::int32_t index, const Boxed& newElem) {
    if (sceneObject == nullptr) return;
    const std::string key = ListKey(*sceneObject);
    const Boxed none;
    Raise(onListAdd, key, index, none, newElem);
    Raise(onListAny, key, index, none, newElem);
}

void VariablesEvents::OnListRemove(const eng::SceneObject* sceneObject, std::int32_t index, const Boxed& prevElem) {
    if (sceneObject == nullptr) return;
    const std::string key = ListKey(*sceneObject);
    const Boxed none;
    // The mirror of an addition: the removed value comes as the previous one and none as the next.
    Raise(onListRmv, key, index, prevElem, none);
    Raise(onListAny, key, index, prevElem, none);
}

// Both values are passed, so a handler can compare old and new without reading the list again.
void VariablesEvents::OnListChange(const eng::SceneObject* sceneObject, std::int32_t index, const Boxed& prevElem,
                                   const Boxed& newElem) {
    if (sceneObject == nullptr) return;
    const std::string key = ListKey(*sceneObject);
    Raise(onListChg, key, index, prevElem, newElem);
    Raise(onListAny, key, index, prevElem, newElem);
}

// Drops the handlers without telling their owners. A later removal finds no entry and does
// nothing, but a TextVariable that still counts itself as subscribed registers again only after it
// has unsubscribed.
void VariablesEvents::Clear() {
    onVariableChange.clear();
    onListAny.clear();
    onListChg.clear();
    onListAdd.clear();
    onListRmv.clear();
}

} // namespace Tavrin::Variables
