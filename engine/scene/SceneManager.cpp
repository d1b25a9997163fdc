/*
 * Turns requests to load or unload scenes into changes on the World, applied where no frame is
 * halfway through. A load reads and validates its file during the call, so a bad file is logged
 * and refused while the current scenes stay untouched. Schedule then either applies the change at
 * once, when no frame is running, or queues it for the end-of-frame hook. Both ways meet in Apply,
 * which tears down old scenes, builds the new one and tells listeners. The flag for a change in
 * progress and the number of the last ended frame decide which way a request takes.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include <optional>
#include <system_error>
#include <utility>

namespace eng {

std::string_view LoadSceneModeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "single" : "additive";
}

/// A load (the file already read and checked) or an unload, waiting for its frame's end.
struct SceneManager::Change {
    // For an unload this is the only field Apply needs; it looks the scene up again by name.
    std::string name;
    std::string path;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::optional<SceneFile> file; // empty for an unload
    // Shared with the caller of LoadSceneAsync; null for other changes.
    std::shared_ptr<AsyncLoad> async;
    std::uint64_t dueFrame = 0;
};

// Starting from the current frame count makes InFrame false, so changes apply at once until the
// count advances.
SceneManager::SceneManager(World& world, ResourceLoader& resources)
    : world_(world), resources_(resources), lastEndedFrame_(world.GetTime().frameCount) {
    world_.SetService<SceneManager>(this);
    hook_ = world_.AddFrameHook(FramePhase::EndOfFrame, [this] { EndOfFrame(); });
}

SceneManager::~SceneManager() {
    // The hook captures this, so it must be gone before the object is.
    world_.RemoveFrameHook(hook_);
    // Another manager may have registered itself since; its entry is left alone.
    if (world_.GetService<SceneManager>() == this) world_.SetService<SceneManager>(nullptr);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto change = ReadNamed(name, mode);
    if (!change) return false;
    Schedule(std::move(change), false);
    return true;
}

// Only the building is deferred: the file is read and validated before this returns, and null
// means that failed.
std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto change = ReadNamed(name, mode);
    if (!change) return nullptr;
    auto async = std::make_shared<AsyncLoad>();
    async->name = change->name;
    async->mode = mode;
    // Reading is done; Apply sets 1.0 once the scene is built.
    async->progress = 0.9f;
    change->async = async;
    Schedule(std::move(change), true);
    return async;
}

bool SceneManager::LoadSceneFile(const std::filesystem::path& file, LoadSceneMode mode) {
    std::error_code ec;
    // With an error_code a failed file query gives false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        world_.GetLog().Error("Scene file '{}' couldn't be loaded: no such file", file.generic_string());
        return false;
    }
    // The scene is named after the file without folder or extension: maps/arena.json becomes
    // "arena".
    auto change = Read(file.stem().string(), file, mode);
    if (!change) return false;
    Schedule(std::move(change), false);
    return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = world_.FindScene(name);
    if (!scene) {
        world_.GetLog().Error("Scene '{}' couldn't be unloaded: it is not loaded", name);
        return false;
    }
    // Checked here to report it to the caller, and again in Apply, since the count can change
    // while the request waits.
    if (world_.Scenes().size() == 1) {
        world_.GetLog().Error("Scene '{}' couldn't be unloaded: it is the only loaded scene", name);
        return false;
    }
    auto change = std::make_unique<Change>();
    change->name = std::string(name);
    Schedule(std::move(change), false);
    return true;
}

Scene* SceneManager::ActiveScene() const {
    return world_.ActiveScene();
}

std::string SceneManager::ActiveSceneName() const {
    Scene* s = world_.ActiveScene();
    return s ? s->Name() : std::string();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    return world_.FindScene(name);
}

std::unique_ptr<SceneManager::Change> SceneManager::ReadNamed(std::string_view name, LoadSceneMode mode) {
    std::optional<std::filesystem::path> path = resources_.ScenePath(name);
    if (!path) {
        // A missing path has two causes; a valid name means the path itself was refused.
        if (ResourceLoader::IsValidSceneName(name))
            world_.GetLog().Error("Scene '{}' couldn't be loaded: its file leads outside the content folder", name);
        else
            world_.GetLog().Error("Scene '{}' couldn't be loaded: a scene name is a plain file name, without "
                                  "separators or '..'",
                                  name);
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        world_.GetLog().Error("Scene '{}' couldn't be loaded: no file {}", name, path->generic_string());
        return nullptr;
    }
    return Read(std::string(name), *path, mode);
}

std::unique_ptr<SceneManager::Change> SceneManager::Read(std::string name, const std::filesystem::path& file,
                                                         LoadSceneMode mode) {
    // While the world is quitting, loads are refused without a log entry.
    if (world_.IsQuitting()) return nullptr;
    std::vector<LoadError> errors;
    std::optional<SceneFile> parsed = SceneFile::Load(file, resources_, errors);
    if (!parsed || !errors.empty()) {
        for (const LoadError& e : errors)
            world_.GetLog().Error(e.ToString());
        world_.GetLog().Error("Scene '{}' couldn't be loaded: {} error(s) in {}", name, errors.size(),
                              file.generic_string());
        return nullptr;
    }
    auto change = std::make_unique<Change>();
    change->name = std::move(name);
    change->path = file.generic_string();
    change->mode = mode;
    change->file = std::move(parsed);
    return change;
}

// True from the moment frameCount advances until EndOfFrame has applied that frame's changes. With
// frame 9 ended, a count of 10 is inside a frame; once 10 is recorded as ended, it is outside.
bool SceneManager::InFrame() const {
    return world_.GetTime().frameCount > lastEndedFrame_;
}

// Example: during frame 10 a plain request is due at 10 and an async one at 11. After frame 10 has
// ended, a plain request runs immediately, while an async one still waits for 11.
void SceneManager::Schedule(std::unique_ptr<Change> change, bool nextFrame) {
    const std::uint64_t frame = world_.GetTime().frameCount;
    // A change asked for while another is applied (from a hook of the scene being built) waits for the next
    // frame's end, so a scene that loads itself cannot loop.
    if (!nextFrame && !applying_ && !InFrame()) {
        applying_ = true;
        Apply(*change);
        applying_ = false;
        return;
    }
    // Outside a frame frameCount is the frame that ended last, inside it the current one: either way the
    // next frame to end is frame + 1.
    change->dueFrame = nextFrame || applying_ ? frame + 1 : frame;
    pending_.push_back(std::move(change));
}

void SceneManager::EndOfFrame() {
    const std::uint64_t frame = world_.GetTime().frameCount;
    std::vector<std::unique_ptr<Change>> due;
    std::vector<std::unique_ptr<Change>> later;
    for (auto& c : pending_)
        (c->dueFrame <= frame ? due : later).push_back(std::move(c));
    // The queue is replaced before anything is applied, because hooks and listeners may schedule
    // more changes and so append to pending_ during the loop below.
    pending_ = std::move(later);
    applying_ = true;
    for (auto& c : due)
        Apply(*c);
    applying_ = false;
    // Recorded last, so InFrame stays true while the due changes are applied.
    lastEndedFrame_ = frame;
}

void SceneManager::Apply(Change& change) {
    // With two scenes loaded, unload requests for both in one frame pass UnloadScene's check. The
    // first is applied here; the second then finds one scene left and is dropped silently.
    if (!change.file) {
        Scene* scene = world_.FindScene(change.name);
        if (scene && world_.Scenes().size() > 1) Unload(*scene);
        return;
    }
    if (change.mode == LoadSceneMode::Single) {
        // Pointers are gathered first because each Unload removes a scene from the list being
        // walked.
        std::vector<Scene*> loaded;
        for (const auto& s : world_.Scenes())
            loaded.push_back(s.get());
        for (Scene* s : loaded)
            Unload(*s);
    }
    Scene& scene = world_.CreateScene(change.name, change.path);
    // Active before it is built, so objects that its hooks create land in it.
    if (change.mode == LoadSceneMode::Single) world_.SetActiveScene(scene);
    // Hooks of the new objects run inside this call, before the async handle reports completion;
    // sceneLoaded listeners run after it.
    change.file->Instantiate(world_, scene);
    if (change.async) {
        change.async->isDone = true;
        change.async->progress = 1.0f;
        change.async->scene = &scene;
    }
    sceneLoaded.Invoke(scene, change.mode);
}

void SceneManager::Unload(Scene& scene) {
    // Objects first, so listeners hear of a scene whose objects are gone (as after a load, of one whose
    // objects are there); World::UnloadScene then only removes it.
    auto roots = scene.Roots();
    for (SceneObject* r : roots)
        world_.DestroyImmediate(*r);
    // Must come before World::UnloadScene, as listeners receive a reference to the scene.
    sceneUnloaded.Invoke(scene);
    world_.UnloadScene(scene);
}

} // namespace eng
