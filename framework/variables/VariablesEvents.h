#pragma once

#include "framework/variables/Boxed.h"

#include "engine/core/Callback.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {
class SceneObject;
}

namespace Tavrin::Variables {

/// Change notifications of variables, by key. A global variable's key is its name exactly as written (no
/// normalisation); a local variable's is "local:{0}:{1}" with the instance number of the object passed and the
/// variable's name; a list's is "list:{0}" with its object's instance number. Instance numbers are unique per
/// object of the World and never reused in it. Listener identity and the snapshot rule are the event bus's: a
/// notification calls the listeners registered when it began, in subscription order.
class VariablesEvents {
public:
    /// Listeners receive the variable's name.
    using VarEvent = eng::Event<std::string_view>;
    using Action = eng::Callback<std::string_view>;
    /// Listeners receive the index, the previous value and the new value (none where there is none).
    using ListEvent = eng::Event<std::int32_t, const Boxed&, const Boxed&>;
    using ListAction = eng::Callback<std::int32_t, const Boxed&, const Boxed&>;

    /// Adds `action` under the key `variableID` (made when missing).
    void SetOnChangeGlobal(Action action, std::string_view variableID);
    /// Removes every registration of `action` (same owner and handler) under `variableID`, if the key exists.
    void RemoveChangeGlobal(const Action& action, std::string_view variableID);
    /// Calls the listeners under `variableID`, each with `variableID`; nothing when nobody listens.
    void OnChangeGlobal(std::string_view variableID);

    /// Adds `action` under the local key of `sceneObject` and `variableID`; nothing for a null object.
    void SetOnChangeLocal(Action action, const eng::SceneObject* sceneObject, std::string_view variableID);
    /// Removes `action` from that local key.
    void RemoveChangeLocal(const Action& action, const eng::SceneObject* sceneObject, std::string_view variableID);
    /// Removes `action` from the local key of the object with that instance number: for listeners that outlive
    /// the object they listened to, which is then no longer there to ask.
    void RemoveChangeLocal(const Action& action, std::uint64_t instanceId, std::string_view variableID);
    /// Calls the listeners under the local key, each with `variableID`; nothing for a null object.
    void OnChangeLocal(const eng::SceneObject* sceneObject, std::string_view variableID);

    /// Listeners of every change of the list on `sceneObject` (after the specific ones), of replaced items, of
    /// added items and of removed items. Nothing for a null object.
    void StartListenListAny(ListAction action, const eng::SceneObject* sceneObject);
    void StartListenListChg(ListAction action, const eng::SceneObject* sceneObject);
    void StartListenListAdd(ListAction action, const eng::SceneObject* sceneObject);
    void StartListenListRmv(ListAction action, const eng::SceneObject* sceneObject);
    void StopListenListAny(const ListAction& action, const eng::SceneObject* sceneObject);
    void StopListenListChg(const ListAction& action, const eng::SceneObject* sceneObject);
    void StopListenListAdd(const ListAction& action, const eng::SceneObject* sceneObject);
    void StopListenListRmv(const ListAction& action, const eng::SceneObject* sceneObject);
    /// StopListenListAny by the list object's instance number (see RemoveChangeLocal).
    void StopListenListAny(const ListAction& action, std::uint64_t instanceId);

    /// onListAdd, then onListAny, with (index, none, newElem).
    void OnListAdd(const eng::SceneObject* sceneObject, std::int32_t index, const Boxed& newElem);
    /// onListRmv, then onListAny, with (index, prevElem, none).
    void OnListRemove(const eng::SceneObject* sceneObject, std::int32_t index, const Boxed& prevElem);
    /// onListChg, then onListAny, with all three.
    void OnListChange(const eng::SceneObject* sceneObject, std::int32_t index, const Boxed& prevElem,
                      const Boxed& newElem);

    /// "local:{0}:{1}".
    static std::string LocalKey(const eng::SceneObject& sceneObject, std::string_view variableID);
    static std::string LocalKey(std::uint64_t instanceId, std::string_view variableID);
    /// "list:{0}".
    static std::string ListKey(const eng::SceneObject& sceneObject);
    static std::string ListKey(std::uint64_t instanceId);

    /// Drops every listener (a new World starts without any).
    void Clear();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using ListMap = std::unordered_map<std::string, ListEvent, KeyHash, std::equal_to<>>;

    static void Listen(ListMap& map, ListAction action, const eng::SceneObject* sceneObject);
    static void StopListen(ListMap& map, const ListAction& action, const eng::SceneObject* sceneObject);
    static void Raise(ListMap& map, std::string_view key, std::int32_t index, const Boxed& prev, const Boxed& next);

    std::unordered_map<std::string, VarEvent, KeyHash, std::equal_to<>> onVariableChange;
    ListMap onListAny;
    ListMap onListChg;
    ListMap onListAdd;
    ListMap onListRmv;
};

} // namespace Tavrin::Variables
