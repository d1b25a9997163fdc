#pragma once

#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Writes the negation of a Bool variable. A variable that holds no boolean (a missing one included) is a
/// TypeError and nothing is written.
class ActionVariablesToggleBool : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    VariableProperty variable;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("variable", variable); }
};

} // namespace Tavrin::Variables
