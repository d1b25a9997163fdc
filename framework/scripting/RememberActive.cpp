/*
 * Mirrors an object's own active flag into a state that can be saved, and applies a loaded state
 * back to the object. Enabling and disabling refresh the state; destruction fixes it as Destroyed.
 * The base class does the exchange with the save manager.
 */
#include "framework/scripting/RememberActive.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::RememberActive::State>() {
    static const EnumInfo info{"RememberActive.State", {{"Active", 0}, {"Inactive", 1}, {"Destroyed", 2}}};
    return info;
}

namespace Tavrin::Core {

void RememberActive::OnCreated() {
    RememberBase::OnCreated();
    if (Running()) defaultState = Object().ActiveSelf();
}

// Reads the object's own flag, so an object that is off only because of its parent still counts as
// Active.
void RememberActive::Track() {
    if (Running()) state = Object().ActiveSelf() ? State::Active : State::Inactive;
}

void RememberActive::OnEnabled() {
    Track();
}

void RememberActive::OnDisabled() {
    Track();
}

void RememberActive::OnDestroyed() {
    // Before the base hands the record over, so it carries Destroyed.
    if (Running()) state = State::Destroyed;
    RememberBase::OnDestroyed();
}

void RememberActive::ResetData() {
    Object().SetActive(defaultState);
}

void RememberActive::OnLoad(const std::any& generic) {
    // The pointer form of any_cast yields null for another record type instead of throwing.
    const auto* memory = std::any_cast<Memory>(&generic);
    if (memory == nullptr || isDestroyed || IsDestroyed()) return;
    switch (memory->state) {
    case State::Active:
        Object().SetActive(true);
        break;
    case State::Inactive:
        Object().SetActive(false);
        break;
    case State::Destroyed:
        GetWorld().Destroy(Object());
        break;
    }
}

} // namespace Tavrin::Core
