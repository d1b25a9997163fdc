#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/VariablesEvents.h"

#include <functional>
#include <string_view>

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
    /// Puts every global variable back to its declared start value; no change notifications.
    static void Reset();

private:
    friend class VariablesEvents;
    /// Raises a global variable's change notification as the World's RunEvents::globalVariableChanged.
    static void ObserveGlobalChange(std::string_view name);
};

} // namespace Tavrin::Variables
