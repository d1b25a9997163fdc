#pragma once

#include "framework/core/IAction.h"

#include <string>

namespace Tavrin::Core {

/// Raises the named event `eventName` on the bus with the list's target as invoker; finishes at once.
class ActionDispatchEvent : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Name of the event (normalised by the bus).
    std::string eventName = "my-event";

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("eventName", eventName); }
};

} // namespace Tavrin::Core
