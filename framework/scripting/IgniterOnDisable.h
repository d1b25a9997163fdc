#pragma once

#include "framework/scripting/Igniter.h"

namespace Tavrin::Core {

/// Executes its trigger, with its own object as invoker, each time the igniter becomes disabled. A trigger
/// switched off in the same frame still executes, so switching off the whole object fires it too.
class IgniterOnDisable : public Igniter {
public:
    void OnDisabled() override { ExecuteTrigger(); }
};

} // namespace Tavrin::Core
