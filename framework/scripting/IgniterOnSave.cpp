#include "framework/scripting/IgniterOnSave.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

void IgniterOnSave::OnFirstFrame() {
    SaveLoadManager* manager = SaveLoadManager::Instance();
    if (manager == nullptr) return;
    manager->onSave.Add(eng::Callback<std::int32_t>(this, &IgniterOnSave::OnSave));
    subscribed_ = true;
}

void IgniterOnSave::OnDestroyed() {
    if (!subscribed_ || isExitingApplication || SaveLoadManager::IS_EXITING) return;
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        manager->onSave.Remove(eng::Callback<std::int32_t>(this, &IgniterOnSave::OnSave));
    subscribed_ = false;
}

void IgniterOnSave::OnSave(std::int32_t) {
    // Destroyed objects are freed at the end of the frame; until then the subscription is still there.
    if (IsDestroyed()) return;
    ExecuteTrigger(&Object());
}

} // namespace Tavrin::Core
