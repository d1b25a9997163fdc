/*
 * Ties a component to the save manager, registering it on the first frame and handing it over on
 * destruction, unless the application is quitting.
 */
#include "framework/scripting/RememberBase.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

bool RememberBase::Running() const {
    return !exitingApplication && !ApplicationIsQuitting();
}

void RememberBase::OnFirstFrame() {
    if (!Running()) return;
    if (SaveLoadManager* saves = SaveLoadManager::Instance())
        saves->Initialize(this, static_cast<std::int32_t>(SaveLoadManager::Priority::Normal), false);
}

void RememberBase::OnDestroyed() {
    if (!Running()) return;
    // Set before the manager checks, so it holds even when the hand-over is skipped.
    isDestroyed = true;
    if (SaveLoadManager::IS_EXITING) return;
    if (SaveLoadManager* saves = SaveLoadManager::Instance()) saves->OnDestroyIGameSave(this);
}

} // namespace Tavrin::Core
