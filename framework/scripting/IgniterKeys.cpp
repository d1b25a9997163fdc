/*
 * Polls the Input service once per frame and executes the trigger when the chosen key or mouse
 * button is in the wanted state. The shared update looks up the service and hands it to the
 * subclass's Frame, which makes the test. Mouse buttons go through the same key queries as the
 * keyboard.
 */
#include "framework/scripting/IgniterKeys.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::IgniterMouseButton>() {
    static const EnumInfo info{"IgniterMouseButton", {{"Left", 323}, {"Right", 324}, {"Middle", 325}}};
    return info;
}

namespace Tavrin::Core {

namespace {

// The enumerators are key codes already, so a cast is enough: Right is 324 and is queried as key
// code 324.
eng::KeyCode CodeOf(IgniterMouseButton button) {
    return static_cast<eng::KeyCode>(static_cast<std::int32_t>(button));
}

} // namespace

void IgniterInput::OnUpdate() {
    if (const eng::Input* input = GetWorld().GetService<eng::Input>()) Frame(*input);
}

float IgniterInput::Now(TimeMode mode) const {
    const eng::Time& time = GetWorld().GetTime();
    return static_cast<float>(mode == TimeMode::Unscaled ? time.realTime : time.time);
}

void IgniterKeyDown::Frame(const eng::Input& input) {
    if (input.GetKeyDown(keyCode)) ExecuteTrigger();
}

void IgniterKeyUp::Frame(const eng::Input& input) {
    if (input.GetKeyUp(keyCode)) ExecuteTrigger();
}

void IgniterWhileKeyDown::Frame(const eng::Input& input) {
    if (input.GetKey(key)) ExecuteTrigger();
}

// The rule carries the press from frame to frame, so it is stepped even when the key did not
// change.
void IgniterKeyHold::Frame(const eng::Input& input) {
    if (hold.Step(Now(timeMode), input.GetKeyDown(keyCode), input.GetKey(keyCode), input.GetKeyUp(keyCode)))
        ExecuteTrigger();
}

void IgniterMouseDown::Frame(const eng::Input& input) {
    if (input.GetKeyDown(CodeOf(mouseButton))) ExecuteTrigger();
}

void IgniterMouseUp::Frame(const eng::Input& input) {
    if (input.GetKeyUp(CodeOf(mouseButton))) ExecuteTrigger();
}

void IgniterWhileMouseDown::Frame(const eng::Input& input) {
    if (input.GetKey(CodeOf(mouseButton))) ExecuteTrigger();
}

} // namespace Tavrin::Core
