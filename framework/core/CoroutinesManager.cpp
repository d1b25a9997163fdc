/*
 * Gates routine starts on CanHost and passes accepted routines to the World's scheduler with this
 * manager as their host, so they do not depend on the caller's object being active.
 */
#include "framework/core/CoroutinesManager.h"

namespace Tavrin::Core {

eng::RoutineHandle CoroutinesManager::StartRoutine(eng::Routine routine, std::shared_ptr<void> owner) {
    if (!CanHost()) {
        GetWorld().GetLog().Warning("Routine couldn't be started because the object '{}' is inactive", Name());
        // Refused before the scheduler sees the routine; callers must cope with the empty handle.
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), this, std::move(owner));
}

eng::RoutineHandle CoroutinesManager::StartRoutineFor(eng::Routine routine,
                                                      std::shared_ptr<const eng::IRoutineHost> owner) {
    if (!CanHost()) {
        GetWorld().GetLog().Warning("Routine couldn't be started because the object '{}' is inactive", Name());
        return {};
    }
    return GetWorld().Routines().StartFor(std::move(routine), this, std::move(owner));
}

} // namespace Tavrin::Core
