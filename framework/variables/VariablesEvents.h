#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tavrin::Variables {

/// Change notifications of variables, by key. A global variable's key is its name exactly as written (no
/// normalisation). Listener identity and the snapshot rule are the event bus's: a notification calls the
/// listeners registered when it began, in subscription order.
class VariablesEvents {
public:
    /// Listeners receive the variable's name.
    using VarEvent = eng::Event<std::string_view>;
    using Action = eng::Callback<std::string_view>;

    /// Adds `action` under the key `variableID` (made when missing).
    void SetOnChangeGlobal(Action action, std::string_view variableID);
    /// Removes every registration of `action` (same owner and handler) under `variableID`, if the key exists.
    void RemoveChangeGlobal(const Action& action, std::string_view variableID);
    /// Calls the listeners under `variableID`, each with `variableID`; nothing when nobody listens.
    void OnChangeGlobal(std::string_view variableID);

    /// Drops every listener (a new World starts without any).
    void Clear() { onVariableChange.clear(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, VarEvent, KeyHash, std::equal_to<>> onVariableChange;
};

} // namespace Tavrin::Variables
