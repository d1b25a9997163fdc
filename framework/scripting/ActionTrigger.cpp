/*
 * Passes the target on to the referenced trigger; with no trigger present it does nothing.
 */
#include "framework/scripting/ActionTrigger.h"

namespace Tavrin::Core {

bool ActionTrigger::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    if (Tavrin::Core::Trigger* fired = trigger.Get()) fired->Execute(target, ActionParameters{});
    return true;
}

} // namespace Tavrin::Core
