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
    /// As StartRoutine, and a step that throws is logged with `owner`'s name instead of this manager's.
    eng::RoutineHandle StartRoutineFor(eng::Routine routine, std::shared_ptr<const eng::IRoutineHost> owner);
    /// False while switched off (destroyed, or its object inactive): StartRoutine then refuses.
    bool CanHost() const { return !IsDestroyed() && Object().ActiveInHierarchy(); }
};

} // namespace Tavrin::Core
