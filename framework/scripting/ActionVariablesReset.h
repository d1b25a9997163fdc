#pragma once

#include "framework/variables/VariablesManager.h"

#include "framework/core/IAction.h"

namespace Tavrin::Variables {

/// Puts every global, local and list variable back to its declared start (VariablesManager::Reset).
class ActionVariablesReset : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool InstantExecute(eng::SceneObject*, Core::ActionArray&, int) override {
        VariablesManager::Reset();
        return true;
    }
};

} // namespace Tavrin::Variables
