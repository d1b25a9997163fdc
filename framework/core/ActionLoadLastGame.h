#pragma once

#include "framework/core/ActionLoadGame.h"
#include "framework/core/IAction.h"

#include <memory>

namespace Tavrin::Core {

/// Loads the profile saved last and waits until the load has completed, then goes on. With no saved profile it
/// finishes at once (instantly, the list goes on in the same call), since no load would ever complete.
class ActionLoadLastGame : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// True, finishing at once, when no profile has been saved.
    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// Ends the wait at its next step; the load itself goes on.
    void Stop() override;

private:
    std::shared_ptr<ActionLoadGame::Wait> wait_;
};

} // namespace Tavrin::Core
