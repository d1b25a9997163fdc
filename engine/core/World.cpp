#include "engine/core/World.h"

#include "engine/core/SlabAllocator.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <exception>

namespace eng {

namespace {
World* gCurrent = nullptr;
constexpr std::size_t kFreed = static_cast<std::size_t>(-1);
constexpr const char* kPhaseHookNames[3] = {"update", "fixed step", "late update"};
} // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>(log_, time_)) {
    StaticReset::RunAll();
    previousCurrent_ = gCurrent;
    gCurrent = this;
    kept_ = std::make_unique<Scene>(0, "KeptAcrossLoads", "");
    layerNames_[0] = "Default";
    layerNames_[kIgnoreRaycastLayer] = "Ignore Raycast";
    log_.AddSink([this](LogLevel level, std::string_view text) { events_.logWritten.Invoke(level, text); });
}

World::~World() {
    if (!quit_) {
        quitting_ = true;
        for (auto& s : scenes_) {
            auto roots = s->Roots();
            for (auto* r : roots) DestroyImmediate(*r);
        }
        auto kept = kept_->Roots();
        for (auto* r : kept) DestroyImmediate(*r);
        FlushDestroys();
        StaticReset::RunAll();
    }
    routines_->StopAll();
    pendingObjectFrees_.clear();
    pendingComponentFrees_.clear();
    for (auto& o : objects_) o->components_.clear();
    objects_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::Current() { return gCurrent; }

void World::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        log_.Error("Time scale {} refused: it must be zero or positive", scale);
        return;
    }
    if (scale == time_.timeScale) return;
    time_.timeScale = scale;
    events_.timeScaleChanged.Invoke(scale);
}

void World::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) time_.fixedDeltaTime = seconds;
}

void World::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) time_.maximumDeltaTime = seconds;
}

template <class F> void World::Guard(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log_.Error("Exception in {} of '{}': {}", hook, c.Name(), e.what());
    } catch (...) {
        log_.Error("Exception in {} of '{}'", hook, c.Name());
    }
}

template <void (Behavior::*Hook)()> void World::RunPhase(int phase) {
    PhaseList& list = phases_[static_cast<std::size_t>(phase)];
    // Index loop up to the size at the start: behaviours enabled during the phase wait for the next frame,
    // and removal only clears a slot, so indices stay valid.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behavior* b = list.items[i];
        if (!b) continue;
        try {
            (b->*Hook)();
        } catch (const std::exception& e) {
            log_.Error("Exception in {} of '{}': {}", kPhaseHookNames[phase], b->Name(), e.what());
        } catch (...) {
            log_.Error("Exception in {} of '{}'", kPhaseHookNames[phase], b->Name());
        }
        if (quit_) return;
    }
}

// Frame

void World::Step(float dt) {
    if (quit_) return;
    stepping_ = true;
    ++time_.frameCount;
    float udt = dt > 0.0f ? dt : 0.0f;
    time_.unscaledDeltaTime = udt;
    time_.realTime += udt;
    float clamped = udt > time_.maximumDeltaTime ? time_.maximumDeltaTime : udt;
    float scaledDt = clamped * time_.timeScale;
    time_.deltaTime = scaledDt;
    time_.time += scaledDt;

    if (!mainThreadQueue_.empty()) {
        mainThreadBatch_.swap(mainThreadQueue_);
        for (auto& work : mainThreadBatch_) {
            try {
                work();
            } catch (const std::exception& e) {
                log_.Error("Exception in main-thread callback: {}", e.what());
            }
        }
        mainThreadBatch_.clear();
    }

    RunHooks(FramePhase::Input);

    if (time_.timeScale > 0.0f) {
        fixedAccumulator_ += scaledDt;
        const double step = time_.fixedDeltaTime;
        // The tolerance keeps a step that is due up to rounding from slipping into the next frame.
        while (fixedAccumulator_ + 1e-7 >= step) {
            fixedAccumulator_ -= step;
            time_.inFixedStep = true;
            time_.deltaTime = time_.fixedDeltaTime;
            RunPhase<&Behavior::OnFixedStep>(1);
            RunHooks(FramePhase::FixedStep);
            time_.fixedTime += step;
            time_.inFixedStep = false;
            time_.deltaTime = scaledDt;
            if (quit_) return;
        }
    }

    RunPendingFirstFrames();
    RunPhase<&Behavior::OnUpdate>(0);
    routines_->Tick();
    RunHooks(FramePhase::PointerUi);
    RunHooks(FramePhase::Animation);
    RunPhase<&Behavior::OnLateUpdate>(2);
    RunHooks(FramePhase::LateLast);
    FlushDestroys();
    RunHooks(FramePhase::EndOfFrame);
    stepping_ = false;
}

void World::AddToPhases(Behavior& b) {
    for (int p = 0; p < 3; ++p) {
        if (!(b.phases_ & (1u << p)) || b.slots_[p] >= 0) continue;
        auto& list = phases_[static_cast<std::size_t>(p)];
        b.slots_[p] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&b);
    }
}

void World::RemoveFromPhases(Behavior& b) {
    for (int p = 0; p < 3; ++p) {
        if (b.slots_[p] < 0) continue;
        auto& list = phases_[static_cast<std::size_t>(p)];
        list.items[static_cast<std::size_t>(b.slots_[p])] = nullptr;
        ++list.holes;
        b.slots_[p] = -1;
    }
}

void World::Compact(PhaseList& list, int phase) {
    if (list.holes == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Behavior* b = list.items[i];
        if (!b) continue;
        b->slots_[phase] = static_cast<std::int32_t>(out);
        list.items[out++] = b;
    }
    list.items.resize(out);
    list.holes = 0;
}

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_[static_cast<std::size_t>(phase)].push_back({id, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void World::RemoveFrameHook(int id) {
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const HookEntry& e) { return e.id == id; }),
                   list.end());
}

void World::RunHookList(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    // A hook may add or remove hooks of its own phase: run over a snapshot kept in a reused buffer. Passes
    // nest (a hook may step nothing, but may run a scene load that runs hooks), so the buffer is per depth.
    const std::size_t base = hookSnapshot_.size();
    hookSnapshot_.insert(hookSnapshot_.end(), list.begin(), list.end());
    const std::size_t end = hookSnapshot_.size();
    for (std::size_t i = base; i < end; ++i) {
        std::shared_ptr<std::function<void()>> fn = hookSnapshot_[i].fn;
        (*fn)();
    }
    hookSnapshot_.resize(base);
}

void World::PostToMainThread(std::function<void()> work) { mainThreadQueue_.push_back(std::move(work)); }

void World::RunPendingFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    firstFrameBatch_.swap(pendingFirstFrame_);
    // A pending entry may have been destroyed since; it is still allocated until the end of this frame,
    // because frees happen only after this step.
    for (Behavior* b : firstFrameBatch_) {
        b->firstFramePending_ = false;
        if (b->IsDestroyed() || !b->live_ || b->firstFrameDone_) continue;
        b->firstFrameDone_ = true;
        Guard(*b, "first frame", [b] { b->OnFirstFrame(); });
        if (b->live_ && !b->IsDestroyed()) AddToPhases(*b);
    }
    firstFrameBatch_.clear();
}

// Lifecycle

void World::Create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    Guard(c, "created", [&c] { c.OnCreated(); });
}

void World::Enable(Behavior& b) {
    if (b.live_ || b.IsDestroyed() || !b.Enabled() || !b.created_) return;
    b.live_ = true;
    if (b.firstFrameDone_) {
        AddToPhases(b);
    } else if (!b.firstFramePending_) {
        b.firstFramePending_ = true;
        pendingFirstFrame_.push_back(&b);
    }
    Guard(b, "enabled", [&b] { b.OnEnabled(); });
}

void World::Disable(Behavior& b) {
    if (!b.live_) return;
    b.live_ = false;
    RemoveFromPhases(b);
    Guard(b, "disabled", [&b] { b.OnDisabled(); });
}

namespace {
// Pre-order list of a subtree, kept alive by shared_ptrs so hooks that destroy cannot pull it away.
std::vector<std::shared_ptr<SceneObject>> Subtree(SceneObject& root) {
    std::vector<std::shared_ptr<SceneObject>> out;
    std::vector<Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t->Object().shared_from_this());
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return out;
}
} // namespace

void World::Activate(SceneObject& root) {
    auto objects = Subtree(root);
    // Flags first for the whole subtree, so hooks see the final state of the hierarchy.
    for (auto& o : objects) {
        const Transform* p = o->GetTransform().Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (p == nullptr || p->Object().activeInHierarchy_);
    }
    if (ActivationHeld()) return;
    for (auto& o : objects) {
        if (!o->activeInHierarchy_ || o->destroyed_) continue;
        auto comps = o->components_;
        for (auto& c : comps) {
            if (c->destroyed_ || !o->activeInHierarchy_) continue;
            Create(*c);
            if (auto* b = dynamic_cast<Behavior*>(c.get()); b && b->Enabled() && !b->live_ && o->activeInHierarchy_)
                Enable(*b);
        }
    }
}

void World::Deactivate(SceneObject& root) {
    auto objects = Subtree(root);
    std::vector<std::shared_ptr<SceneObject>> turnedOff;
    for (auto& o : objects) {
        const Transform* p = o->GetTransform().Parent();
        bool now = o->activeSelf_ && (p == nullptr || p->Object().activeInHierarchy_);
        if (o->activeInHierarchy_ && !now) turnedOff.push_back(o);
        o->activeInHierarchy_ = now;
    }
    for (auto& o : turnedOff) {
        auto comps = o->components_;
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behavior*>(c.get());
            if (!b) continue;
            routines_->StopHost(b);
            if (b->live_) Disable(*b);
        }
    }
}

void World::MarkDestroyed(SceneObject& root) {
    for (auto& o : Subtree(root)) {
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            if (auto* b = dynamic_cast<Behavior*>(c.get())) {
                RemoveFromPhases(*b);
                routines_->StopHost(b);
            }
        }
    }
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    events_.objectDestroyed.Invoke(object);
    MarkDestroyed(object);
    pendingObjectFrees_.push_back(object.shared_from_this());
}

void World::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        log_.Error("The Transform of '{}' cannot be destroyed; destroy the object instead", component.Name());
        return;
    }
    if (component.destroyed_) return;
    component.destroyed_ = true;
    if (auto* b = dynamic_cast<Behavior*>(&component)) {
        RemoveFromPhases(*b);
        routines_->StopHost(b);
    }
    pendingComponentFrees_.push_back(component.shared_from_this());
}

void World::DestroyImmediate(SceneObject& object) {
    if (object.worldIndex_ == kFreed) return;
    auto keep = object.shared_from_this();
    MarkDestroyed(object);
    Free(object);
}

void World::FreeComponent(Component& c) {
    if (auto* b = dynamic_cast<Behavior*>(&c); b && b->live_) {
        b->live_ = false;
        Guard(c, "disabled", [b] { b->OnDisabled(); });
    }
    if (c.created_) Guard(c, "destroyed", [&c] { c.OnDestroyed(); });
    SceneObject& o = c.Object();
    auto& list = o.components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::Free(SceneObject& root) {
    if (root.worldIndex_ == kFreed) return;
    auto objects = Subtree(root);
    for (auto& o : objects) {
        auto comps = o->components_;
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behavior*>(c.get());
            if (b && b->live_) {
                b->live_ = false;
                Guard(*c, "disabled", [b] { b->OnDisabled(); });
            }
        }
    }
    for (auto& o : objects) {
        auto comps = o->components_;
        for (auto& c : comps)
            if (c->created_) Guard(*c, "destroyed", [&c] { c->OnDestroyed(); });
    }
    Transform& t = root.GetTransform();
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &t));
        t.parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    for (auto& o : objects) {
        o->GetTransform().children_.clear();
        o->GetTransform().parent_ = nullptr;
        ReleaseObject(*o);
    }
    // Components go with their objects now; a routine's pin may keep one allocated a little longer.
    for (auto& o : objects) {
        for (auto& c : o->components_) c->freed_ = true;
        o->components_.clear();
    }
}

void World::FlushDestroys() {
    // Hooks run here may destroy more; loop until nothing is left, each round over a snapshot.
    for (int round = 0; round < 64 && (!pendingComponentFrees_.empty() || !pendingObjectFrees_.empty()); ++round) {
        auto comps = std::move(pendingComponentFrees_);
        pendingComponentFrees_.clear();
        for (auto& c : comps)
            if (!c->freed_) FreeComponent(*c);
        auto objs = std::move(pendingObjectFrees_);
        pendingObjectFrees_.clear();
        for (auto& o : objs) Free(*o);
    }
    for (int p = 0; p < 3; ++p) Compact(phases_[static_cast<std::size_t>(p)], p);
}

void World::Quit() {
    if (quitting_) return;
    quitting_ = true;
    std::vector<std::shared_ptr<SceneObject>> all;
    auto collect = [&all](Scene& s) {
        for (auto* r : s.Roots()) {
            auto sub = Subtree(*r);
            all.insert(all.end(), sub.begin(), sub.end());
        }
    };
    for (auto& s : scenes_) collect(*s);
    collect(*kept_);
    for (auto& o : all) {
        auto comps = o->components_;
        for (auto& c : comps)
            if (c->created_ && !c->destroyed_) Guard(*c, "quit", [&c] { c->OnQuit(); });
    }
    for (auto& s : scenes_) {
        auto roots = s->Roots();
        for (auto* r : roots) DestroyImmediate(*r);
    }
    auto kept = kept_->Roots();
    for (auto* r : kept) DestroyImmediate(*r);
    FlushDestroys();
    routines_->StopAll();
    StaticReset::RunAll();
    quit_ = true;
}

// Scenes and objects

Scene& World::CreateScene(std::string name, std::string path) {
    scenes_.push_back(std::make_unique<Scene>(nextSceneHandle_++, std::move(name), std::move(path)));
    Scene& s = *scenes_.back();
    if (!active_) active_ = &s;
    return s;
}

void World::UnloadScene(Scene& scene) {
    auto roots = scene.Roots();
    for (auto* r : roots) DestroyImmediate(*r);
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& p) { return p.get() == &scene; });
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes_.erase(it);
    if (active_ == gone.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void World::KeepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.GetTransform().Root().Object();
    if (root.scene_ == kept_.get()) return;
    RemoveRoot(root);
    AddRoot(root, *kept_);
}

std::shared_ptr<SceneObject> World::NewObject(std::string name) {
    auto o = std::allocate_shared<SceneObject>(SlabAllocator<SceneObject>(), *this, std::move(name));
    o->id_ = NextInstanceId();
    o->worldIndex_ = objects_.size();
    objects_.push_back(o);
    auto t = std::allocate_shared<Transform>(SlabAllocator<Transform>());
    t->object_ = o.get();
    t->id_ = NextInstanceId();
    t->created_ = true;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    return o;
}

SceneObject& World::CreateObject(std::string name, Scene* scene) {
    auto o = NewObject(std::move(name));
    if (!scene) scene = active_ ? active_ : &CreateScene("Untitled");
    AddRoot(*o, *scene);
    NotifyCreated(*o);
    return *o;
}

SceneObject& World::CreateDetachedObject(std::string name) {
    auto o = NewObject(std::move(name));
    return *o;
}

void World::AttachToScene(SceneObject& root, Scene& scene) {
    if (root.GetTransform().Parent()) root.GetTransform().SetParent(nullptr);
    RemoveRoot(root);
    AddRoot(root, scene);
}

void World::ReleaseObject(SceneObject& o) {
    if (o.worldIndex_ == kFreed) return;
    std::size_t i = o.worldIndex_;
    o.worldIndex_ = kFreed;
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->worldIndex_ = i;
    }
    objects_.pop_back();
}

void World::AddRoot(SceneObject& o, Scene& scene) {
    o.scene_ = &scene;
    scene.roots_.push_back(&o);
}

void World::RemoveRoot(SceneObject& o) {
    if (!o.scene_) return;
    auto& roots = o.scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), &o);
    if (it != roots.end()) roots.erase(it);
    o.scene_ = nullptr;
}

SceneObject* World::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachActive([&](SceneObject& o) {
        if (o.Name() != name) return true;
        found = &o;
        return false;
    });
    return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachActive([&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

const std::string& World::LayerName(int layer) const {
    static const std::string kNone;
    if (layer < 0 || layer >= kLayerCount) return kNone;
    return layerNames_[static_cast<std::size_t>(layer)];
}

void World::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

int World::NameToLayer(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!layerNames_[static_cast<std::size_t>(i)].empty() && layerNames_[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

} // namespace eng
