#pragma once

#include "framework/core/ICondition.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Tavrin::Core {

/// Whether a component is switched on (active and enabled) or off; false when it is absent.
class ConditionEnabledComponent : public ICondition {
public:
    using ICondition::Check;

    enum class State : std::int32_t { IsEnabled = 0, IsDisabled = 1 };

    eng::Ref<eng::Component> component;
    State state = State::IsEnabled;

    bool Check(eng::SceneObject* target) override;

    template <class V> void Fields(V& v) {
        v("component", component);
        v("state", state);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionEnabledComponent::State>();
