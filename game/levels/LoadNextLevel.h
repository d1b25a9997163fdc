#pragma once

#include "framework/core/IAction.h"

#include <cstdint>

namespace Tavrin::Core {

/// Loads the scene "Level_{n}" of the last level reached, n = "last-level" (not n + 1), replacing the current
/// scene. A level without a scene is reported by the scene manager.
class LoadNextLevel : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// "last-level" truncated toward zero (see LastLevelNumber).
    std::int32_t getLastLevel() const;

    template <class V> void Fields(V&) {}
};

} // namespace Tavrin::Core
