#pragma once

#include "framework/variables/NumberProperty.h"

#include "framework/core/IAction.h"

namespace Tavrin::Core {

/// Sets the default layer of the TimeManager to `timeScale` (read for the list's target); finishes at once.
class ActionTimescale : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    Variables::NumberProperty timeScale{1.0f};

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("timeScale", timeScale); }
};

} // namespace Tavrin::Core
