#pragma once

#include "framework/scripting/Igniter.h"
#include "framework/variables/VariableProperty.h"

namespace Tavrin::Core {

/// Fires only when code or another script calls ExecuteTrigger on it; a given target is first written into
/// storeInvoker (with no invoker for the write).
class IgniterInvoke : public Igniter {
public:
    Variables::VariableProperty storeInvoker;

    using Igniter::ExecuteTrigger;
    void ExecuteTrigger(eng::SceneObject* target, const ActionParameters& parameters) override {
        if (target != nullptr) storeInvoker.Set(Variables::Boxed(target), nullptr);
        Igniter::ExecuteTrigger(target, parameters);
    }

    template <class V> void Fields(V& v) { v("storeInvoker", storeInvoker); }
};

} // namespace Tavrin::Core
