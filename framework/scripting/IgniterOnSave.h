#pragma once

#include "framework/scripting/Igniter.h"

#include <cstdint>

namespace Tavrin::Core {

/// Executes its trigger, with its own object as invoker, whenever a profile is saved (any profile), before the
/// save gathers its records.
class IgniterOnSave : public Igniter {
public:
    /// Listens to the save/load manager's saves.
    void OnFirstFrame() override;
    /// Stops listening, unless the application is quitting.
    void OnDestroyed() override;

    /// Executes the trigger; nothing once the igniter is destroyed.
    void OnSave(std::int32_t profile);

private:
    bool subscribed_ = false;
};

} // namespace Tavrin::Core
