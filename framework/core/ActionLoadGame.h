#pragma once

#include "framework/core/IAction.h"

#include <cstdint>
#include <memory>

namespace Tavrin::Core {

/// Loads the current profile (or `selectProfile`) and waits until the load has completed (at least one frame),
/// then goes on. A profile never saved still loads: every saved object is reset.
class ActionLoadGame : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool useCurrentProfile = true;
    std::int32_t selectProfile = 1;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// Ends the wait at its next step; the load itself goes on.
    void Stop() override;

    template <class V> void Fields(V& v) {
        v("useCurrentProfile", useCurrentProfile);
        v("selectProfile", selectProfile);
    }

    /// Whether a load has completed and whether the action was stopped, shared with the load's callback (which may
    /// come after this component is gone).
    struct Wait {
        bool complete = false;
        bool stopped = false;
    };
    /// Paced by 0s until `wait` completes or is stopped.
    static eng::Routine UntilComplete(std::shared_ptr<Wait> wait);

private:
    std::shared_ptr<Wait> wait_;
};

} // namespace Tavrin::Core
