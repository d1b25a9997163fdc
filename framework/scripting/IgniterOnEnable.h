#pragma once

#include "framework/scripting/Igniter.h"

namespace Tavrin::Core {

/// Executes its trigger, with its own object as invoker, each time the igniter becomes enabled (also when its
/// trigger enables it at start-up).
class IgniterOnEnable : public Igniter {
public:
    void OnEnabled() override { ExecuteTrigger(); }
};

} // namespace Tavrin::Core
