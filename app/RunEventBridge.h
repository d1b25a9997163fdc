#pragma once

namespace eng {
class PreferenceStore;
class SceneManager;
class World;
} // namespace eng

namespace app {

/// Raises a scene manager's loads and unloads and a preference store's writes as the World's RunEvents
/// (sceneLoaded, sceneUnloaded, preferenceWritten), where the trace and other observers hear of them. The store
/// stands on no World and the manager serves several, so each keeps events of its own; this joins them to the
/// run's. Either may be null. It must go before the World, the manager and the store.
class RunEventBridge {
public:
    RunEventBridge(eng::World& world, eng::SceneManager* scenes, eng::PreferenceStore* prefs);
    ~RunEventBridge();
    RunEventBridge(const RunEventBridge&) = delete;
    RunEventBridge& operator=(const RunEventBridge&) = delete;

private:
    eng::SceneManager* scenes_;
    eng::PreferenceStore* prefs_;
    int loadedId_ = 0;
    int unloadedId_ = 0;
    int writtenId_ = 0;
};

} // namespace app
