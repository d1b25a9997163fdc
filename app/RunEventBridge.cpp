/*
 * Forwards scene loads, scene unloads and preference writes to the World's RunEvents by adding one
 * handler per event in the constructor and removing them by id in the destructor.
 */
#include "app/RunEventBridge.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"

namespace app {

RunEventBridge::RunEventBridge(eng::World& world, eng::SceneManager* scenes, eng::PreferenceStore* prefs)
    : scenes_(scenes), prefs_(prefs) {
    eng::RunEvents& events = world.Events();
    if (scenes_) {
        loadedId_ = scenes_->sceneLoaded.Add(
            [&events](eng::Scene& scene, eng::LoadSceneMode mode) { events.sceneLoaded.Invoke(scene, mode); });
        unloadedId_ = scenes_->sceneUnloaded.Add([&events](eng::Scene& scene) { events.sceneUnloaded.Invoke(scene); });
    }
    if (prefs_)
        writtenId_ = prefs_->written.Add(
            [&events](std::string_view key, std::string_view value) { events.preferenceWritten.Invoke(key, value); });
}

// The null tests mirror the constructor's, so only ids that Add returned are removed; a handler
// left behind would still refer to the World's events.
RunEventBridge::~RunEventBridge() {
    if (scenes_) {
        scenes_->sceneLoaded.Remove(loadedId_);
        scenes_->sceneUnloaded.Remove(unloadedId_);
    }
    if (prefs_) prefs_->written.Remove(writtenId_);
}

} // namespace app
