#pragma once

#include "framework/core/IAction.h"

namespace Tavrin::Core {

/// Sends its list back to the start: its resumable form produces the smallest 32-bit integer once, which the
/// executor's jump rule turns into "go on from action 0" after the frame it ran in. A list that ends with it
/// loops until it is cancelled or stopped.
class ActionRestartActions : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;
};

} // namespace Tavrin::Core
