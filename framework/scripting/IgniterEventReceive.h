#pragma once

#include "framework/scripting/Igniter.h"

#include <string>

namespace Tavrin::Core {

/// Executes its trigger when a named event is dispatched on the EventDispatchManager, with the event's invoker
/// (none: its own object). The name is normalised by the bus, so capitals and spaces may be typed.
///
/// Not here yet: `storeInvoker`, the variable the invoker is written into, comes with the variable references.
class IgniterEventReceive : public Igniter {
public:
    std::string eventName = "my-event";

    /// Subscribes to eventName.
    void OnFirstFrame() override;
    /// Unsubscribes, unless the application is quitting.
    void OnDestroyed() override;

    /// Executes the trigger for `invoker`; nothing once the igniter is destroyed.
    void OnReceiveEvent(eng::SceneObject* invoker);

    template <class V> void Fields(V& v) { v("eventName", eventName); }

private:
    /// The name subscribed to, so a later change of eventName unsubscribes the right one.
    std::string subscribed_;
    bool isSubscribed_ = false;
};

} // namespace Tavrin::Core
