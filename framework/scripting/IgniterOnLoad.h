#pragma once

#include "framework/scripting/Igniter.h"

#include "engine/core/Routine.h"

#include <cstdint>

namespace Tavrin::Core {

/// Executes its trigger, with its own object as invoker, one frame after a load of a profile has completed.
class IgniterOnLoad : public Igniter {
public:
    /// Listens to the save/load manager's loads.
    void OnFirstFrame() override;
    /// Stops listening, unless the application is quitting.
    void OnDestroyed() override;

    /// Waits a frame, then executes the trigger; nothing once the igniter is destroyed or switched off.
    void OnLoad(std::int32_t profile);

private:
    static eng::Routine FireNextFrame(IgniterOnLoad* self);

    bool subscribed_ = false;
};

} // namespace Tavrin::Core
