/*
 * Turns the save/load manager's load event into a trigger execution one frame later. The
 * subscription is made on the first frame, so a load reported earlier goes unnoticed.
 */
#include "framework/scripting/IgniterOnLoad.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Core {

void IgniterOnLoad::OnFirstFrame() {
    SaveLoadManager* manager = SaveLoadManager::Instance();
    if (manager == nullptr) return;
    manager->onLoad.Add(eng::Callback<std::int32_t>(this, &IgniterOnLoad::OnLoad));
    subscribed_ = true;
}

void IgniterOnLoad::OnDestroyed() {
    // When no manager existed on the first frame, subscribed_ is still false and there is nothing
    // to remove.
    if (!subscribed_ || isExitingApplication || SaveLoadManager::IS_EXITING) return;
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        manager->onLoad.Remove(eng::Callback<std::int32_t>(this, &IgniterOnLoad::OnLoad));
    subscribed_ = false;
}

eng::Routine IgniterOnLoad::FireNextFrame(IgniterOnLoad* self) {
    co_yield eng::Next;
    // Hosted on the igniter: the routine stops with it, so `self` is alive here.
    self->ExecuteTrigger(&self->Object());
}

void IgniterOnLoad::OnLoad(std::int32_t) {
    // A disabled igniter drops the load; enabling it later does not catch up.
    if (IsDestroyed() || !IsActiveAndEnabled()) return;
    StartRoutine(FireNextFrame(this));
}

} // namespace Tavrin::Core
