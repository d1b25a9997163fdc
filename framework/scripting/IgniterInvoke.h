#pragma once

#include "framework/scripting/Igniter.h"

namespace Tavrin::Core {

/// Fires only when code or another script calls ExecuteTrigger on it.
///
/// Not here yet: `storeInvoker`, the variable the invoker is written into, comes with the variable references.
class IgniterInvoke : public Igniter {
public:
    using Igniter::ExecuteTrigger;
};

} // namespace Tavrin::Core
