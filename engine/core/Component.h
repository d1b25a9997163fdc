#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class SceneObject;
class Transform;
class World;

/// Base of everything attached to a scene object. Owned by its object through a shared_ptr; everything
/// else holds an eng::Ref. Hooks are public virtuals so the World can tell at compile time which phases
/// a type takes part in; call them only through the World.
class Component : public std::enable_shared_from_this<Component>, public IRoutineHost {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    /// The scene object this component is attached to.
    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    /// The object's name (components have no name of their own); "(freed)" once the component is off its
    /// object for good (a routine's pin may keep it in memory longer than its object).
    const std::string& Name() const;
    /// Unique in this run, never reused.
    std::uint64_t InstanceId() const { return id_; }
    /// True from the moment Destroy is called on it or its object.
    bool IsDestroyed() const { return destroyed_; }
    /// True once the created hook has run.
    bool IsCreated() const { return created_; }

    std::shared_ptr<const void> SharedLife() const { return shared_from_this(); }
    std::string RoutineHostName() const override { return Name(); }

    /// Runs once: when added to an active object, or when its object first becomes active in the hierarchy.
    virtual void OnCreated() {}
    /// Runs when the component is freed at the end of the frame in which it was destroyed (if it was created).
    virtual void OnDestroyed() {}
    /// Runs on every component when the application quits, before everything is destroyed.
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    std::uint64_t id_ = 0;
    bool destroyed_ = false;
    bool created_ = false;
    bool freed_ = false; // off its object for good; only a routine's pin may still hold it
};

/// Bit per per-frame phase a behaviour takes part in.
enum PhaseBits : std::uint8_t { PHASE_UPDATE = 1, PHASE_FIXED = 2, PHASE_LATE = 4 };

/// A component with behaviour: an enabled flag, per-frame hooks, and routines hosted on it.
class Behavior : public Component {
public:
    bool Enabled() const { return enabled_; }
    /// Enabling or disabling runs the enabled/disabled hook when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled, not destroyed, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }

    /// Starts a routine hosted on this behaviour: its first step runs inside this call. It stops when the
    /// object is switched off or destroyed. On an inactive object nothing starts and a warning is logged.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops every routine hosted on this behaviour.
    void StopAllRoutines();

    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    /// Runs once, before the first update after the behaviour was first enabled.
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnFixedStep() {}
    virtual void OnLateUpdate() {}

private:
    friend class FirstFrameQueue;
    friend class PhaseLists;
    friend class SceneObject;
    friend class World;

    bool enabled_ = true;
    bool live_ = false; // enabled hook has run and disabled has not
    bool firstFrameDone_ = false;
    bool firstFramePending_ = false;
    std::uint8_t phases_ = 0;
    std::int32_t slots_[3] = {-1, -1, -1}; // index in each of the World's PhaseLists
};

namespace detail {
/// The phases a behaviour type overrides a hook for, decided at compile time.
template <class T> constexpr std::uint8_t PhasesOf() {
    if constexpr (!std::is_base_of_v<Behavior, T>) {
        return 0;
    } else {
        std::uint8_t p = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Behavior::*)()>) p |= PHASE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), void (Behavior::*)()>) p |= PHASE_FIXED;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Behavior::*)()>) p |= PHASE_LATE;
        return p;
    }
}
} // namespace detail

} // namespace eng
