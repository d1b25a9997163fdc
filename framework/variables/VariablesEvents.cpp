#include "framework/variables/VariablesEvents.h"

#include "framework/variables/VariablesManager.h"

#include <utility>

namespace Tavrin::Variables {

void VariablesEvents::SetOnChangeGlobal(Action action, std::string_view variableID) {
    auto it = onVariableChange.find(variableID);
    if (it == onVariableChange.end()) it = onVariableChange.try_emplace(std::string(variableID)).first;
    it->second.Add(std::move(action));
}

void VariablesEvents::RemoveChangeGlobal(const Action& action, std::string_view variableID) {
    if (auto it = onVariableChange.find(variableID); it != onVariableChange.end()) it->second.Remove(action);
}

void VariablesEvents::OnChangeGlobal(std::string_view variableID) {
    if (auto it = onVariableChange.find(variableID); it != onVariableChange.end()) it->second.Invoke(variableID);
    VariablesManager::ObserveGlobalChange(variableID);
}

} // namespace Tavrin::Variables
