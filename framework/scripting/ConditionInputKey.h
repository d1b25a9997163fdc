#pragma once

#include "framework/core/ICondition.h"

#include "engine/core/Fields.h"
#include "engine/input/KeyCode.h"

#include <cstdint>

namespace Tavrin::Core {

/// Which state of a key or button an input condition asks for, this frame.
enum class ConditionInputState : std::int32_t { BeingPressed = 0, JustPressed = 1, JustReleased = 2 };

/// Whether `key` is in `state` this frame; false without an Input service.
class ConditionInputKey : public ICondition {
public:
    using ICondition::Check;

    eng::KeyCode key = eng::KeyCode::Space;
    ConditionInputState state = ConditionInputState::JustReleased;

    bool Check() override;

    template <class V> void Fields(V& v) {
        v("key", key);
        v("state", state);
    }
};

/// Whether the mouse `button` is in `state` this frame; false without an Input service.
class ConditionInputMouse : public ICondition {
public:
    using ICondition::Check;

    enum class Button : std::int32_t { LeftButton = 0, RightButton = 1, MiddleButton = 2 };

    Button button = Button::LeftButton;
    ConditionInputState state = ConditionInputState::BeingPressed;

    bool Check() override;

    template <class V> void Fields(V& v) {
        v("button", button);
        v("state", state);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionInputState>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionInputMouse::Button>();
