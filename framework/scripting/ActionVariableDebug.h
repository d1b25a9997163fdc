#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Writes "name: value" of a variable to the log ("kills: 3"; "null" for a missing variable).
class ActionVariableDebug : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    VariableProperty variable;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("variable", variable); }
};

} // namespace Tavrin::Variables
