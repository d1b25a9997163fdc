#pragma once

#include "engine/core/ActivationHold.h"
#include "engine/core/Component.h"
#include "engine/core/FirstFrameQueue.h"
#include "engine/core/FixedStepAccumulator.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PhaseLists.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RunEvents.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Everything of one run: scenes and their objects, clocks, routines, the log, the random source and the
/// hooks of engine subsystems. A fresh World is a clean process state for the simulation.
///
/// Its parts, each in a file of its own: SceneRegistry (loaded scenes and the kept scene), PhaseLists (who
/// is updated), FirstFrameQueue (who waits for a first frame), FrameHooks (subsystem hooks per phase),
/// MainThreadQueue (platform callbacks), FixedStepAccumulator (the fixed-step loop's lag), ServiceRegistry
/// (subsystems found by type) and ActivationHold. The object lifecycle is World's own (WorldLifecycle.cpp).
/// Every place that runs user code catches whatever it throws and logs it through Guarded.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// Tears the run down as Quit does, without the quit hooks (unless Quit ran), then frees what is left.
    ~World();

    /// The World most recently made that still exists; framework singletons find their run through it.
    static World* Current();

    Log& GetLog() { return log_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return *routines_; }
    Random& GetRandom() { return random_; }
    void SetSeed(std::uint64_t seed) { random_ = Random(seed); }

    /// Multiplier of game time. A negative, infinite or NaN value is refused with an error in the log.
    void SetTimeScale(float scale);
    float TimeScale() const { return time_.timeScale; }
    /// Pauses or resumes the run. While paused, frames still run (input, updates, routines, UI pointers) but
    /// neither clock moves: game and real time stand still, so timed waits of both kinds wait, no fixed step runs
    /// and frame times read 0, whatever the time scale (which is left alone). Each change raises
    /// RunEvents::pausedChanged; a frame takes the state it finds when it begins.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    /// Length of one fixed step in game seconds; only finite positive values are taken.
    void SetFixedDeltaTime(float seconds);
    /// Largest frame time before scaling; only finite positive values are taken.
    void SetMaximumDeltaTime(float seconds);
    /// Most fixed steps one frame runs (default FixedStepAccumulator::DEFAULT_MAXIMUM_STEPS); a larger
    /// backlog is dropped and logged once. Values below 1 are ignored.
    void SetMaximumFixedSteps(int steps) { fixedSteps_.SetMaximumSteps(steps); }
    int MaximumFixedSteps() const { return fixedSteps_.MaximumSteps(); }

    /// What happens in this run, for the trace and other observers; the World's own happenings (objects,
    /// activation, time scale, log) are raised here, and so are its subsystems'.
    RunEvents& Events() { return events_; }
    /// The transforms that changed, for subsystems that keep world poses of their own (physics).
    TransformChangeList& TransformChanges() { return transformChanges_; }

    /// Runs one frame of `dt` real seconds:
    /// 1 clocks; 2 main-thread queue; 3 input edges; 4 fixed steps (none at time scale 0);
    /// 5 pending first-frame hooks; 6 updates; 7 routine pass; 8 UI pointer events;
    /// 9 animation; 10 late updates, then the late-camera and late-last hooks; 11 deferred destroys; 12 end-of-frame
    /// hooks.
    /// An exception escaping a hook, callback or routine step is logged with its object's name and ends
    /// only that call. After a quit (also one inside the frame) the rest of the frame is skipped.
    void Step(float dt);
    /// Adds a subsystem hook to a phase; hooks of a phase run in the order they were added.
    int AddFrameHook(FramePhase phase, std::function<void()> hook) { return hooks_.Add(phase, std::move(hook)); }
    void RemoveFrameHook(int id) { hooks_.Remove(id); }
    /// Queues work for step 2 of the next frame (callbacks of platform services).
    void PostToMainThread(std::function<void()> work) { mainThread_.Post(std::move(work)); }

    /// Quits the application: the quit hook of every component, then every object destroyed with its
    /// hooks, then every registered static reset. Steps after it do nothing.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    /// True while Step runs a frame.
    bool IsStepping() const { return stepping_; }
    bool HasQuit() const { return quit_; }

    // Scenes
    /// A new, empty scene added to the loaded ones; the first scene made becomes the active one.
    Scene& CreateScene(std::string name, std::string path = {}) {
        return scenes_.Create(std::move(name), std::move(path));
    }
    /// Destroys the scene's objects at once (with their hooks) and removes it.
    void UnloadScene(Scene& scene);
    Scene* ActiveScene() const { return scenes_.Active(); }
    void SetActiveScene(Scene& scene) { scenes_.SetActive(scene); }
    /// Loaded scenes in load order; the scene of kept objects is not among them.
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_.Loaded(); }
    Scene* FindScene(std::string_view name) const { return scenes_.Find(name); }
    /// The scene that holds objects kept across scene loads.
    Scene& KeptScene() { return scenes_.Kept(); }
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

    /// True while an ActivationHold on this World lives: new components and activation run no hooks.
    bool ActivationHeld() const { return activationHold_ > 0; }
    /// Runs created and enabled hooks for everything under `root` that is active and has not had them.
    void Activate(SceneObject& root);

    /// Layer numbers 0-31; layer 0 is "Default" and layer 2 "Ignore Raycast".
    static constexpr int LAYER_COUNT = 32;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    /// The layer of that name, or -1.
    int NameToLayer(std::string_view name) const;

    /// Engine subsystems made beside the World (scene manager, physics, input, preference store...) are
    /// found through it; the owner registers and unregisters them. Null when absent.
    template <class T> void SetService(T* service) { services_.Set<T>(service); }
    template <class T> T* GetService() const { return services_.Get<T>(); }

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
    friend class ActivationHold;

    void RunFixedSteps(float scaledDt);
    /// Quit's and the destructor's shared path: every object destroyed with its hooks, routines stopped,
    /// queued work dropped, statics reset.
    void TearDown();
    void RunQuitHooks();

    // Lifecycle transitions (WorldLifecycle.cpp), guarded so an exception ends only the hook that threw it.
    void Create(Component& c);
    void Enable(Behavior& b);
    void Disable(Behavior& b);
    void MarkDestroyed(SceneObject& o);
    void Free(SceneObject& o);
    void FreeComponent(Component& c);
    void FlushDestroys();
    void Deactivate(SceneObject& root);

    void AddRoot(SceneObject& o, Scene& scene) { SceneRegistry::AddRoot(o, scene); }
    void RemoveRoot(SceneObject& o) { SceneRegistry::RemoveRoot(o); }
    std::shared_ptr<SceneObject> NewObject(std::string name);
    void ReleaseObject(SceneObject& o);
    template <class Fn> void ForEachActive(Fn&& fn) const;

    // First, so it outlives everything that raises into it (the log's forwarding sink included).
    RunEvents events_;
    Log log_;
    Time time_;
    std::unique_ptr<RoutineScheduler> routines_;
    Random random_;
    FixedStepAccumulator fixedSteps_;
    TransformChangeList transformChanges_; // before the objects, whose transforms leave it as they go

    SceneRegistry scenes_;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<SceneObject>> pendingObjectFrees_;
    std::vector<std::shared_ptr<Component>> pendingComponentFrees_;
    PhaseLists phases_;
    FirstFrameQueue firstFrames_;
    FrameHooks hooks_;
    MainThreadQueue mainThread_;
    ServiceRegistry services_;
    int activationHold_ = 0;
    bool stepping_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    bool quit_ = false;
    std::uint64_t nextId_ = 1;
    std::array<std::string, LAYER_COUNT> layerNames_;
    World* previousCurrent_ = nullptr;
};

template <class Fn> void World::ForEachActive(Fn&& fn) const {
    auto visitScene = [&](const Scene& s) -> bool {
        std::vector<const Transform*> stack;
        for (auto it = s.Roots().rbegin(); it != s.Roots().rend(); ++it)
            stack.push_back(&(*it)->GetTransform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->Object();
            if (!o.ActiveInHierarchy() || o.IsDestroyed()) continue;
            if (!fn(o)) return false;
            const auto& ch = t->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back(*it);
        }
        return true;
    };
    for (const auto& s : scenes_.Loaded())
        if (!visitScene(*s)) return;
    visitScene(scenes_.Kept());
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
