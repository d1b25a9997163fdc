#pragma once

#include "framework/scripting/Igniter.h"

namespace Tavrin::Core {

/// Executes its trigger once, with its own object as invoker, before the component's first frame.
class IgniterStart : public Igniter {
public:
    void OnFirstFrame() override;
};

} // namespace Tavrin::Core
