/*
 * Polls the Input service for a key or a mouse button and answers for the configured state. Both
 * checks follow the same path: fetch the service, give up if there is none, then map the state to
 * one query. Nothing is remembered between calls.
 */
#include "framework/scripting/ConditionInputKey.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionInputState>() {
    // Names and numbers are paired by hand and have to match the enumerators in the header.
    static const EnumInfo info{"ConditionInputState", {{"BeingPressed", 0}, {"JustPressed", 1}, {"JustReleased", 2}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ConditionInputMouse::Button>() {
    static const EnumInfo info{"ConditionInputMouse.Button",
                               {{"LeftButton", 0}, {"RightButton", 1}, {"MiddleButton", 2}}};
    return info;
}

namespace Tavrin::Core {

bool ConditionInputKey::Check() {
    const eng::Input* input = GetWorld().GetService<eng::Input>();
    if (input == nullptr) return false;
    switch (state) {
    case ConditionInputState::BeingPressed:
        return input->GetKey(key);
    case ConditionInputState::JustPressed:
        return input->GetKeyDown(key);
    case ConditionInputState::JustReleased:
        return input->GetKeyUp(key);
    }
    // Reached only when `state` holds a number outside the enumerators, such as 3.
    return false;
}

bool ConditionInputMouse::Check() {
    const eng::Input* input = GetWorld().GetService<eng::Input>();
    if (input == nullptr) return false;
    // The enumerator's value serves as the button index, so RightButton queries button 1;
    // renumbering the enum would change which button is read.
    const int b = static_cast<int>(button);
    switch (state) {
    case ConditionInputState::BeingPressed:
        return input->GetMouseButton(b);
    case ConditionInputState::JustPressed:
        return input->GetMouseButtonDown(b);
    case ConditionInputState::JustReleased:
        return input->GetMouseButtonUp(b);
    }
    return false;
}

} // namespace Tavrin::Core
