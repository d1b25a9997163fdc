#pragma once

#include "framework/core/IAction.h"

#include "engine/core/BoundEvent.h"

namespace Tavrin::Core {

/// Calls the operations bound to `events`, in the order the scene file lists them; finishes at once.
class ActionMethods : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Bindings to call; scene files bind it.
    eng::BoundEvent<> events;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("events", events); }
};

} // namespace Tavrin::Core
