#pragma once

#include "framework/core/Singleton.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <memory>

namespace Tavrin::Core {

/// The shared host of the framework's routines (action lists, conditions, animation events). It is kept
/// across scene loads, so a routine started here outlives the object that started it.
class CoroutinesManager : public Singleton<CoroutinesManager> {
public:
    using Behavior::StartRoutine;

    /// Starts `routine` on this host; its first step runs inside the call. `owner` (the component whose
    /// member routine it is) is kept in memory while the routine runs, even if it is destroyed meanwhile.
    /// Empty handle, with a warning, when this manager is switched off.
    eng::RoutineHandle StartRoutine(eng::Routine routine, std::shared_ptr<void> owner);
};

} // namespace Tavrin::Core
