#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RunEvents.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

/// Where an engine subsystem hooks into the frame. See World::Step for the full order.
enum class FramePhase {
    Input,       ///< input edges, after the main-thread queue
    FixedStep,   ///< once per fixed step, after the behaviours' fixed hooks (physics and its callbacks)
    PointerUi,   ///< UI pointer events, after the routine pass
    Animation,   ///< timelines, then animation evaluation with its IK passes
    LateLast,    ///< after every late update (the camera rig's switcher)
    EndOfFrame,  ///< after deferred destroys (scene loads requested this frame)
    Count
};

/// Everything of one run: scenes and their objects, clocks, routines, the log, the random source and the
/// hooks of engine subsystems. A fresh World is a clean process state for the simulation.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// Destroys every object (running their hooks), then resets the registered statics.
    ~World();

    /// The World most recently made that still exists; framework singletons find their run through it.
    static World* Current();

    Log& GetLog() { return log_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return *routines_; }
    Random& GetRandom() { return random_; }
    void SetSeed(std::uint64_t seed) { random_ = Random(seed); }

    /// Multiplier of game time. A negative or NaN value is refused with an error in the log.
    void SetTimeScale(float scale);
    float TimeScale() const { return time_.timeScale; }
    void SetFixedDeltaTime(float seconds);
    void SetMaximumDeltaTime(float seconds);

    /// What happens in this run, for the trace and other observers; the World's own happenings (objects,
    /// activation, time scale, log) are raised here, and so are its subsystems'.
    RunEvents& Events() { return events_; }

    /// Runs one frame of `dt` real seconds:
    /// 1 clocks; 2 main-thread queue; 3 input edges; 4 fixed steps (none at time scale 0);
    /// 5 pending first-frame hooks; 6 updates; 7 routine pass; 8 UI pointer events;
    /// 9 animation; 10 late updates, then the late-last hooks; 11 deferred destroys; 12 end-of-frame hooks.
    void Step(float dt);
    /// Adds a subsystem hook to a phase; hooks of a phase run in the order they were added.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    /// Queues work for step 2 of the next frame (callbacks of platform services).
    void PostToMainThread(std::function<void()> work);

    /// Quits the application: the quit hook of every component, then every object destroyed with its
    /// hooks, then every registered static reset. Steps after it do nothing.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    /// True while Step runs a frame.
    bool IsStepping() const { return stepping_; }
    bool HasQuit() const { return quit_; }

    // Scenes
    /// A new, empty scene added to the loaded ones; the first scene made becomes the active one.
    Scene& CreateScene(std::string name, std::string path = {});
    /// Destroys the scene's objects at once (with their hooks) and removes it.
    void UnloadScene(Scene& scene);
    Scene* ActiveScene() const { return active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    /// Loaded scenes in load order; the scene of kept objects is not among them.
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    /// The scene that holds objects kept across scene loads.
    Scene& KeptScene() { return *kept_; }
    /// Keeps a root object (or the root of the given object) when scenes are replaced.
    void KeepAcrossLoads(SceneObject& object);

    // Objects
    /// A new active root object in `scene` (default: the active scene, made if there is none).
    SceneObject& CreateObject(std::string name, Scene* scene = nullptr);
    /// Marks an object, its descendants and their components destroyed at once; they are freed, with
    /// their hooks, at the end of the frame. Hosted routines stop at once.
    void Destroy(SceneObject& object);
    /// The same for one component. The Transform cannot be destroyed (an error is logged).
    void Destroy(Component& component);
    /// Destroys and frees at once, with hooks.
    void DestroyImmediate(SceneObject& object);
    /// Every live object in the World, in no particular order.
    std::size_t ObjectCount() const { return objects_.size(); }

    /// First active component of type T in the loaded scenes (then the kept scene), depth first.
    template <class T> T* FindFirst() const;
    /// Every active component of type T, in the same order.
    template <class T> std::vector<T*> FindAll() const;
    /// First active object with that name, or null.
    SceneObject* FindObject(std::string_view name) const;
    /// Active objects with that tag.
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

    /// While held, new components and activation run no hooks; used by loaders that build a whole
    /// hierarchy first. Release with ReleaseActivation, then Activate each new root.
    void HoldActivation() { ++activationHold_; }
    void ReleaseActivation() { --activationHold_; }
    bool ActivationHeld() const { return activationHold_ > 0; }
    /// Runs created and enabled hooks for everything under `root` that is active and has not had them.
    void Activate(SceneObject& root);

    /// Layer numbers 0-31; layer 0 is "Default" and layer 2 "Ignore Raycast".
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    /// The layer of that name, or -1.
    int NameToLayer(std::string_view name) const;

    /// Engine subsystems made beside the World (scene manager, physics, input, preference store...) are
    /// found through it; the owner registers and unregisters them. Null when absent.
    template <class T> void SetService(T* service) {
        if (service)
            services_[typeid(T)] = service;
        else
            services_.erase(typeid(T));
    }
    template <class T> T* GetService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// A new object in no scene: never found by scene searches, never activated. Loaders build template
    /// prototypes this way.
    SceneObject& CreateDetachedObject(std::string name);
    /// Puts a detached object (or an object of another scene) at the root of `scene`.
    void AttachToScene(SceneObject& root, Scene& scene);

    std::uint64_t NextInstanceId() { return nextId_++; }
    /// Reports a new object to the observers (CreateObject and cloning do this).
    void NotifyCreated(SceneObject& object) {
        if (!ActivationHeld()) events_.objectCreated.Invoke(object);
    }

private:
    friend class SceneObject;
    friend class Behavior;
    friend class Transform;

    struct PhaseList {
        std::vector<Behavior*> items;
        std::size_t holes = 0;
    };
    struct HookEntry {
        int id;
        // Shared so a pass can run over a snapshot while hooks add or remove hooks, without copying callables.
        std::shared_ptr<std::function<void()>> fn;
    };

    template <void (Behavior::*Hook)()> void RunPhase(int phase);
    void AddToPhases(Behavior& b);
    void RemoveFromPhases(Behavior& b);
    void Compact(PhaseList& list, int phase);
    void RunHooks(FramePhase phase) {
        // Most phases have no hook in most runs; keep that case a compare in the frame.
        if (!hooks_[static_cast<std::size_t>(phase)].empty()) RunHookList(phase);
    }
    void RunHookList(FramePhase phase);
    void RunPendingFirstFrames();
    void FlushDestroys();

    // Lifecycle transitions, guarded so an exception ends only the hook that threw it.
    void Create(Component& c);
    void Enable(Behavior& b);
    void Disable(Behavior& b);
    void MarkDestroyed(SceneObject& o);
    void Free(SceneObject& o);
    void FreeComponent(Component& c);
    void Deactivate(SceneObject& root);
    template <class F> void Guard(Component& c, const char* hook, F&& f);

    void AddRoot(SceneObject& o, Scene& scene);
    void RemoveRoot(SceneObject& o);
    std::shared_ptr<SceneObject> NewObject(std::string name);
    void ReleaseObject(SceneObject& o);
    template <class Fn> void ForEachActive(Fn&& fn) const;

    // First, so it outlives everything that raises into it (the log's forwarding sink included).
    RunEvents events_;
    Log log_;
    Time time_;
    std::unique_ptr<RoutineScheduler> routines_;
    Random random_;
    double fixedAccumulator_ = 0.0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<SceneObject>> pendingObjectFrees_;
    std::vector<std::shared_ptr<Component>> pendingComponentFrees_;
    std::array<PhaseList, 3> phases_;
    std::vector<Behavior*> pendingFirstFrame_;
    std::vector<Behavior*> firstFrameBatch_;
    std::array<std::vector<HookEntry>, static_cast<int>(FramePhase::Count)> hooks_;
    std::vector<HookEntry> hookSnapshot_;
    std::vector<std::function<void()>> mainThreadQueue_;
    std::vector<std::function<void()>> mainThreadBatch_;
    int nextHookId_ = 1;
    int activationHold_ = 0;
    bool stepping_ = false;
    bool quitting_ = false;
    bool quit_ = false;
    std::uint64_t nextId_ = 1;
    std::array<std::string, kLayerCount> layerNames_;
    World* previousCurrent_ = nullptr;
    std::unordered_map<std::type_index, void*> services_;
};

template <class Fn> void World::ForEachActive(Fn&& fn) const {
    auto visitScene = [&](const Scene& s) -> bool {
        std::vector<const Transform*> stack;
        for (auto it = s.Roots().rbegin(); it != s.Roots().rend(); ++it) stack.push_back(&(*it)->GetTransform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->Object();
            if (!o.ActiveInHierarchy() || o.IsDestroyed()) continue;
            if (!fn(o)) return false;
            const auto& ch = t->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
        return true;
    };
    for (auto& s : scenes_)
        if (!visitScene(*s)) return;
    visitScene(*kept_);
}

template <class T> T* World::FindFirst() const {
    T* found = nullptr;
    ForEachActive([&](SceneObject& o) {
        for (auto& c : o.Components()) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if constexpr (std::is_base_of_v<Behavior, T>) {
                    if (!static_cast<Behavior*>(t)->Enabled()) continue;
                }
                found = t;
                return false;
            }
        }
        return true;
    });
    return found;
}

template <class T> std::vector<T*> World::FindAll() const {
    std::vector<T*> out;
    ForEachActive([&](SceneObject& o) {
        for (auto& c : o.Components()) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if constexpr (std::is_base_of_v<Behavior, T>) {
                    if (!static_cast<Behavior*>(t)->Enabled()) continue;
                }
                out.push_back(t);
            }
        }
        return true;
    });
    return out;
}

} // namespace eng
