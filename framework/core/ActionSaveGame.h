#pragma once

#include "framework/core/IAction.h"

#include <cstdint>

namespace Tavrin::Core {

/// Saves the current profile (or `selectProfile`, which becomes the current one), waits one frame, then goes on.
class ActionSaveGame : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool useCurrentProfile = true;
    std::int32_t selectProfile = 1;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("useCurrentProfile", useCurrentProfile);
        v("selectProfile", selectProfile);
    }
};

} // namespace Tavrin::Core
