/*
 * Declares an action with a single setting, a profile number that starts at 0 and is exposed
 * through Fields under the name "profile".
 */
#pragma once

#include "framework/core/IAction.h"

#include <cstdint>

namespace Tavrin::Core {

/// Deletes everything saved under `profile`.
class ActionDeleteProfile : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    std::int32_t profile = 0;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("profile", profile); }
};

} // namespace Tavrin::Core
