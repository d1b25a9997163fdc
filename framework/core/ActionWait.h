#pragma once

#include "framework/core/IAction.h"

namespace Tavrin::Core {

/// Waits `waitTime` seconds of game time (scaled: longer in slow motion, endless at time scale 0 unless
/// stopped), then produces 0.
class ActionWait : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Seconds of game time.
    float waitTime = 0.0f;
    /// Set by Stop; the wait then ends at its next step.
    bool forceStop = false;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;
    void Stop() override;

    template <class V> void Fields(V& v) { v("waitTime", waitTime); }
};

} // namespace Tavrin::Core
