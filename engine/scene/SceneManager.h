#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourceLoader;
class Scene;
class World;

/// How a loaded scene joins the others: in place of every loaded scene, or beside them.
enum class LoadSceneMode { Single, Additive };

/// "single" or "additive", as traces write it.
std::string_view LoadSceneModeName(LoadSceneMode mode);

/// A scene load in progress, shared between the manager and whoever asked for it.
struct AsyncLoad {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    /// True once the scene is built, its hooks have run and the loaded notification went out.
    bool isDone = false;
    /// 0.9 once the file has been read and checked (at the request), 1 when done.
    float progress = 0.0f;
    /// The loaded scene once done; valid until that scene is unloaded.
    Scene* scene = nullptr;
};

/// Loads scene files from the content folder into a World and replaces or adds scenes. Made beside the
/// World and destroyed before it; found through World::GetService<SceneManager>().
///
/// A load requested outside a frame takes effect at once; one requested during a frame takes effect at
/// that frame's end, so the rest of the frame never sees half a change. A file is read and checked in full
/// at the request: a missing or broken file is refused then and leaves every loaded scene in place.
class SceneManager {
public:
    SceneManager(World& world, ResourceLoader& resources);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    /// Loads content/scenes/NAME.json. False, with an error naming the scene, for a name that is not a plain
    /// file name, a missing file or a file with errors (each logged); nothing changes then.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts loading a scene; it completes at the end of the first frame that begins after the request
    /// (requested during frame N: at the end of frame N+1). Null, with an error, where LoadScene would fail.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads a scene file from any path (the command line's --scene); the scene is named after the file stem.
    bool LoadSceneFile(const std::filesystem::path& file, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads the first loaded scene of that name, at once or (during a frame) at the frame's end. Refused,
    /// with an error, when no such scene is loaded or it is the only one.
    bool UnloadScene(std::string_view name);

    /// The active scene, or null before the first load.
    Scene* ActiveScene() const;
    /// Its name; empty when there is none.
    std::string ActiveSceneName() const;
    /// The first loaded scene of that name, or null.
    Scene* GetSceneByName(std::string_view name) const;

    /// After a scene has been built and its hooks have run.
    Event<Scene&, LoadSceneMode> sceneLoaded;
    /// After a scene's objects have been destroyed (with their hooks), just before it is removed.
    Event<Scene&> sceneUnloaded;

private:
    struct Change;

    std::unique_ptr<Change> Read(std::string name, const std::filesystem::path& file, LoadSceneMode mode);
    std::unique_ptr<Change> ReadNamed(std::string_view name, LoadSceneMode mode);
    /// Applies a change at once when that is safe, else queues it for the end of a frame.
    void Schedule(std::unique_ptr<Change> change, bool nextFrame);
    bool InFrame() const;
    void Apply(Change& change);
    void Unload(Scene& scene);
    void EndOfFrame();

    World& world_;
    ResourceLoader& resources_;
    int hook_ = 0;
    std::uint64_t lastEndedFrame_ = 0;
    bool applying_ = false;
    std::vector<std::unique_ptr<Change>> pending_;
};

} // namespace eng
