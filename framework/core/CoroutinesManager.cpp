#include "framework/core/CoroutinesManager.h"

namespace Tavrin::Core {

eng::RoutineHandle CoroutinesManager::StartRoutine(eng::Routine routine, std::shared_ptr<void> owner) {
    if (IsDestroyed() || !Object().ActiveInHierarchy()) {
        GetWorld().GetLog().Warning("Routine couldn't be started because the object '{}' is inactive", Name());
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), this, std::move(owner));
}

} // namespace Tavrin::Core
