/*
 * Executes triggers from the scene pointer's enter, exit, click, down and up events, in places
 * combined with per-frame input. Enter and exit events keep a hover flag that gates the key
 * igniters, while clicks and holds pass their times to the rule objects, which decide whether to
 * fire. Where a result is stored, it is written before the trigger runs, so the actions can read
 * it.
 */
#include "framework/scripting/IgniterPointer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/pointer/ScenePointerDispatcher.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::IgniterPointerButton>() {
    static const EnumInfo info{"IgniterPointerButton", {{"Left", 0}, {"Right", 1}, {"Middle", 2}}};
    return info;
}

namespace Tavrin::Core {

void IgniterMouseEnter::OnScenePointerEnter(const eng::ScenePointerData& data) {
    if (data.pointerId == eng::MOUSE_POINTER) ExecuteTrigger();
}

void IgniterMouseExit::OnScenePointerExit(const eng::ScenePointerData& data) {
    if (data.pointerId == eng::MOUSE_POINTER) ExecuteTrigger();
}

void IgniterHoverPressKey::OnScenePointerEnter(const eng::ScenePointerData& data) {
    if (data.pointerId == eng::MOUSE_POINTER) isMouseOver = true;
}

void IgniterHoverPressKey::OnScenePointerExit(const eng::ScenePointerData& data) {
    if (data.pointerId == eng::MOUSE_POINTER) isMouseOver = false;
}

void IgniterHoverPressKey::Frame(const eng::Input& input) {
    if (isMouseOver && input.GetKeyDown(keyCode)) ExecuteTrigger();
}

void IgniterHoverHoldKey::OnScenePointerEnter(const eng::ScenePointerData& data) {
    if (data.pointerId == eng::MOUSE_POINTER) isMouseOver = true;
}

void IgniterHoverHoldKey::OnScenePointerExit(const eng::ScenePointerData& data) {
    if (data.pointerId != eng::MOUSE_POINTER) return;
    isMouseOver = false;
    // Without this, a press begun before leaving would still count after the pointer returned,
    // with the time away included.
    hold.isPressing = false;
}

void IgniterHoverHoldKey::Frame(const eng::Input& input) {
    // The rule is not stepped while the pointer is away, so a key already down on entry counts
    // only after it is pressed again.
    if (!isMouseOver) return;
    if (hold.Step(Now(timeMode), input.GetKeyDown(keyCode), input.GetKey(keyCode), input.GetKeyUp(keyCode)))
        ExecuteTrigger();
}

void IgniterCursorRaycast::Frame(const eng::Input& input) {
    if (!input.GetKeyUp(key)) return;
    const auto* pointers = GetWorld().GetService<eng::ScenePointerDispatcher>();
    if (pointers == nullptr) return;
    const auto hit = pointers->Raycast(input.MousePosition());
    // Objects are compared, not colliders, so a hit on any collider of this object counts.
    if (hit && hit->collider != nullptr && &hit->collider->Object() == &Object()) {
        storeCollider.Set(Variables::Boxed(&hit->collider->Object()), &Object());
        ExecuteTrigger();
    }
}

void IgniterMouseClick::OnScenePointerClick(const eng::ScenePointerData& data) {
    // Clicks of other buttons return before the rule, so they cannot become the first half of a
    // double click.
    if (data.button != button_) return;
    if (click.Click(static_cast<float>(GetWorld().GetTime().time))) ExecuteTrigger();
}

float IgniterMouseHold::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

void IgniterMouseHold::OnScenePointerDown(const eng::ScenePointerData& data) {
    if (data.button == button_) hold.Down(Now());
}

void IgniterMouseHold::OnScenePointerUp(const eng::ScenePointerData& data) {
    // The button test comes first because Up ends the tracked press; releasing another button must
    // leave it running.
    if (data.button == button_ && hold.Up(Now())) ExecuteTrigger();
}

void IgniterMouseHold::OnScenePointerExit(const eng::ScenePointerData&) {
    hold.Exit();
}

void IgniterMouseHold::OnUpdate() {
    const eng::Input* input = GetWorld().GetService<eng::Input>();
    // Up fires only in OnMouseUp mode and Frame only in OnTimeout mode, so one press cannot fire
    // from both.
    if (input != nullptr && hold.Frame(Now(), input->GetMouseButton(button_))) ExecuteTrigger();
}

void IgniterRaycastMousePosition::OnScenePointerClick(const eng::ScenePointerData& data) {
    if (data.button != static_cast<int>(mouseButton)) return;
    storeWorldPosition.Set(Variables::Boxed(data.worldPosition), &Object());
    ExecuteTrigger();
}

} // namespace Tavrin::Core
