#pragma once

#include "framework/core/IAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

class Trigger;

/// Base of the components that watch for one kind of occurrence and then execute their trigger. An igniter
/// does nothing until its trigger is set and it is enabled; it lives on the trigger's own object.
class Igniter : public eng::Behavior {
public:
    /// The empty parameter array every igniter hands on.
    static inline const ActionParameters NO_OBJECT{};

    /// The trigger this igniter executes.
    eng::Ref<Trigger> trigger;
    /// Set when the application begins to quit.
    bool isExitingApplication = false;

    /// Binds the igniter to `owner`.
    virtual void Setup(Trigger& owner);
    /// Makes sure the event-system manager exists, so pointer events reach UI elements and scene objects
    /// (nothing while the application quits).
    static void TouchEventSystem();
    /// `ExecuteTrigger(null)`.
    virtual void ExecuteTrigger();
    /// `ExecuteTrigger(target, NO_OBJECT)`.
    virtual void ExecuteTrigger(eng::SceneObject* target);
    /// Executes the trigger with `target` as invoker (null: this igniter's own object); nothing without one.
    virtual void ExecuteTrigger(eng::SceneObject* target, const ActionParameters& parameters);

    /// Whether there is a player (HookPlayer) and `collider` is on the very object the player hook is on.
    bool IsColliderPlayer(const eng::Collider& collider) const;

    void OnQuit() override { isExitingApplication = true; }

    template <class V> void Fields(V& v) { v("trigger", trigger); }

protected:
    Igniter() = default;
};

} // namespace Tavrin::Core
