#pragma once

#include "framework/scripting/Igniter.h"
#include "framework/variables/VariableProperty.h"

#include <string>

namespace Tavrin::Core {

/// Executes its trigger when a named event is dispatched on the EventDispatchManager, with the event's invoker
/// (none: its own object), after writing the invoker into storeInvoker. The name is normalised by the bus, so
/// capitals and spaces may be typed.
class IgniterEventReceive : public Igniter {
public:
    std::string eventName = "my-event";
    /// Receives the event's invoker (read for that invoker, so local references resolve against it).
    Variables::VariableProperty storeInvoker;

    /// Subscribes to eventName.
    void OnFirstFrame() override;
    /// Unsubscribes, unless the application is quitting.
    void OnDestroyed() override;

    /// Writes `invoker` into storeInvoker, then executes the trigger for it; nothing once the igniter is
    /// destroyed.
    void OnReceiveEvent(eng::SceneObject* invoker);

    template <class V> void Fields(V& v) {
        v("eventName", eventName);
        v("storeInvoker", storeInvoker);
    }

private:
    /// The name subscribed to, so a later change of eventName unsubscribes the right one.
    std::string subscribed_;
    bool isSubscribed_ = false;
};

} // namespace Tavrin::Core
