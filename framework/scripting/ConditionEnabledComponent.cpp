/*
 * Reduces a component to a single on or off value, then compares that with the wanted state.
 */
#include "framework/scripting/ConditionEnabledComponent.h"

#include "engine/core/SceneObject.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionEnabledComponent::State>() {
    static const EnumInfo info{"ConditionEnabledComponent.State", {{"IsEnabled", 0}, {"IsDisabled", 1}}};
    return info;
}

namespace Tavrin::Core {

bool ConditionEnabledComponent::Check(eng::SceneObject*) {
    const eng::Component* c = component.Get();
    // Absence is false for both states, so IsDisabled is not the plain negation of IsEnabled: a
    // missing component satisfies neither.
    if (c == nullptr) return false;
    // A component without an enabled flag is on while its object is.
    const auto* behaviour = dynamic_cast<const eng::Behavior*>(c);
    const bool on = behaviour != nullptr ? behaviour->IsActiveAndEnabled() : c->Object().ActiveInHierarchy();
    return state == State::IsEnabled ? on : !on;
}

} // namespace Tavrin::Core
