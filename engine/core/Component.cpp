/*
 * Reaches the world, transform and name through the owning object, and lets the World run the
 * hooks and routines that a behaviour's state allows.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
World& Component::GetWorld() const {
    return object_->GetWorld();
}
const std::string& Component::Name() const {
    static const std::string FREED = "(freed)";
    return freed_ ? FREED : object_->Name();
}

void Behavior::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored even when no hook can run now, so the choice survives on an inactive object.
    enabled_ = enabled;
    if (IsDestroyed() || !IsCreated()) return;
    World& w = GetWorld();
    if (w.ActivationHeld() || !Object().ActiveInHierarchy()) return;
    // Disabling an object that never went live runs no hook.
    if (enabled)
        w.Enable(*this);
    else if (live_)
        w.Disable(*this);
}

RoutineHandle Behavior::StartRoutine(Routine routine) {
    World& w = GetWorld();
    if (IsDestroyed() || !Object().ActiveInHierarchy()) {
        w.GetLog().Warning("Routine couldn't be started because the object '{}' is inactive", Name());
        return {};
    }
    // The shared pointer gives the scheduler a hold on this behaviour's lifetime.
    return w.Routines().Start(std::move(routine), this, shared_from_this());
}

void Behavior::StopAllRoutines() {
    GetWorld().Routines().StopHost(this);
}

} // namespace eng
