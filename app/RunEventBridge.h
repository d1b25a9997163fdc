#pragma once

namespace eng {
class PreferenceStore;
class SceneManager;
class World;
} // namespace eng

namespace app {

/// Raises a scene manager's loads and unloads and a preference store's writes as the World's RunEvents
/// (sceneLoaded, sceneUnloaded, preferenceWritten), where the trace and other observers hear of them. Those two
/// subsystems keep notifications of their own; this joins them to the World's. Either may be null. While the
/// bridge lives it holds the store's single write listener; it must go before the World, the manager and the
/// store.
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
};

} // namespace app
