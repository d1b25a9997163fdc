/*
 * Passes the event name and target to the bus; without a bus, nothing is raised.
 */
#include "framework/core/ActionDispatchEvent.h"

#include "framework/core/EventDispatchManager.h"

namespace Tavrin::Core {

bool ActionDispatchEvent::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    if (EventDispatchManager* bus = EventDispatchManager::Instance()) bus->Dispatch(eventName, target);
    return true;
}

} // namespace Tavrin::Core
