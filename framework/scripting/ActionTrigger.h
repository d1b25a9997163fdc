#pragma once

#include "framework/core/IAction.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/Ref.h"

namespace Tavrin::Core {

/// Fires a trigger with the list's target as invoker and no parameters; finishes at once.
class ActionTrigger : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    eng::Ref<Tavrin::Core::Trigger> trigger;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("trigger", trigger); }
};

} // namespace Tavrin::Core
