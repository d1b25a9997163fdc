#include "framework/scripting/IgniterEventReceive.h"

#include "framework/core/EventDispatchManager.h"

namespace Tavrin::Core {

void IgniterEventReceive::OnFirstFrame() {
    EventDispatchManager* bus = EventDispatchManager::Instance();
    if (bus == nullptr) return;
    subscribed_ = eventName;
    bus->Subscribe(subscribed_, EventCallback(this, &IgniterEventReceive::OnReceiveEvent));
    isSubscribed_ = true;
}

void IgniterEventReceive::OnDestroyed() {
    if (!isSubscribed_ || EventDispatchManager::IS_EXITING) return;
    if (EventDispatchManager* bus = EventDispatchManager::Instance())
        bus->Unsubscribe(subscribed_, EventCallback(this, &IgniterEventReceive::OnReceiveEvent));
    isSubscribed_ = false;
}

void IgniterEventReceive::OnReceiveEvent(eng::SceneObject* invoker) {
    // Destroyed objects are freed at the end of the frame; until then the subscription is still there.
    if (IsDestroyed()) return;
    storeInvoker.Set(Variables::Boxed(invoker), invoker);
    ExecuteTrigger(invoker);
}

} // namespace Tavrin::Core
