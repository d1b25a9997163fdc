#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/ListVariables.h"
#include "framework/variables/VariablesEvents.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {
class SceneObject;
}

namespace Tavrin::Variables {

/// The static facade of the variable stores. The global part works by name on the GlobalVariablesManager
/// (made on first use); an undeclared name reads as none and takes no writes, silently.
class VariablesManager {
public:
    /// Change notifications of every variable. Process-wide; emptied with the World.
    static inline VariablesEvents events;

    /// The named global variable's value boxed by its type; none when undeclared.
    static Boxed GetGlobal(std::string_view name);
    /// Converts and stores `value` by the variable's type, then notifies the change under `name`, also when
    /// the value is unchanged. A refused value throws a TypeError: the store is unchanged and nobody is
    /// notified. Undeclared: nothing.
    static void SetGlobal(std::string_view name, const Boxed& value);
    /// The variable's type; Null when undeclared. `inChildren` is ignored.
    static DataType GetGlobalType(std::string_view name, bool inChildren = false);
    /// Whether a global variable of that name is declared.
    static bool ExistsGlobal(std::string_view name);
    /// Puts every global variable back to its declared start value, then every registered local and list
    /// component that still exists to its declarations; no change notifications.
    static void Reset();

    /// The value of the local variable `name` (a path with "/") on `target` (and its active descendants with
    /// `inChildren`); none when not found.
    static Boxed GetLocal(const eng::SceneObject* target, std::string_view name, bool inChildren = false);
    /// Writes the local variable by its type (a refused value throws a TypeError), then notifies the change
    /// under `target` (the object passed, not the one that carries the variable). Not found: nothing.
    static void SetLocal(const eng::SceneObject* target, std::string_view name, const Boxed& value,
                         bool inChildren = false);
    /// The local variable's type; Null when not found.
    static DataType GetLocalType(const eng::SceneObject* target, std::string_view name, bool inChildren = false);
    static bool ExistsLocal(const eng::SceneObject* target, std::string_view name, bool inChildren = false);

    /// The value of the item chosen by `position` and `index` (moving the cursor); none when there is none. The
    /// forms taking a scene object use the list component on that object itself and throw a
    /// MissingReferenceError when the object or its list is missing; the forms taking a list do so for none.
    static Boxed GetListItem(const eng::SceneObject* target, ListVariables::Position position, std::int32_t index = 0);
    static Boxed GetListItem(ListVariables* list, ListVariables::Position position, std::int32_t index = 0);
    /// The item count; 0 for a list given as none.
    static std::int32_t GetListCount(const eng::SceneObject* target);
    static std::int32_t GetListCount(ListVariables* list);
    /// Push at `index`, or at `position` with index 0.
    static void ListPush(const eng::SceneObject* target, std::int32_t index, const Boxed& value);
    static void ListPush(ListVariables* list, std::int32_t index, const Boxed& value);
    static void ListPush(const eng::SceneObject* target, ListVariables::Position position, const Boxed& value);
    static void ListPush(ListVariables* list, ListVariables::Position position, const Boxed& value);
    /// Remove at `index`, or at `position` with index 0.
    static void ListRemove(const eng::SceneObject* target, std::int32_t index);
    static void ListRemove(ListVariables* list, std::int32_t index);
    static void ListRemove(const eng::SceneObject* target, ListVariables::Position position);
    static void ListRemove(ListVariables* list, ListVariables::Position position);
    /// Removes every item from the last down; nothing for a list given as none.
    static void ListClear(const eng::SceneObject* target);
    static void ListClear(ListVariables* list);

private:
    friend class VariablesEvents;
    /// Raises a global variable's change notification as the World's RunEvents::globalVariableChanged.
    static void ObserveGlobalChange(std::string_view name);
};

} // namespace Tavrin::Variables
