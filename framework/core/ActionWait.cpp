#include "framework/core/ActionWait.h"

#include "engine/core/World.h"

namespace Tavrin::Core {

namespace {
// Paced by 0s rather than a wait-until and a final 0: the last value is already 0 when the wait ends, so
// the routine ends in that very frame and the list goes on without losing one.
eng::Routine WaitUntilPast(const eng::Time* time, double stopTime, const bool* forceStop) {
    do {
        co_yield 0;
    } while (!(time->time > stopTime) && !*forceStop);
}
} // namespace

eng::Routine ActionWait::Execute(eng::SceneObject*, ActionArray&, int) {
    forceStop = false;
    const eng::Time& time = GetWorld().GetTime();
    return WaitUntilPast(&time, time.time + static_cast<double>(waitTime), &forceStop);
}

void ActionWait::Stop() {
    forceStop = true;
}

} // namespace Tavrin::Core
