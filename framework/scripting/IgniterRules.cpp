/*
 * Holds the timing decisions of the igniters, apart from input and physics. Callers pass in the
 * current time and what happened, and a true result tells them to fire. Each rule keeps its own
 * state between calls, so its times must come from one clock.
 */
#include "framework/scripting/IgniterRules.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TimeMode>() {
    static const EnumInfo info{"TimeMode", {{"Game", 0}, {"Unscaled", 1}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::KeyHoldRule::ReleaseType>() {
    static const EnumInfo info{"IgniterKeyHold.ReleaseType", {{"OnKeyUp", 0}, {"OnTimeout", 1}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::PointerHoldRule::ReleaseType>() {
    static const EnumInfo info{"IgniterMouseHold.ReleaseType", {{"OnMouseUp", 0}, {"OnTimeout", 1}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ClickRule::ClickType>() {
    static const EnumInfo info{"IgniterMouseClick.ClickType", {{"SingleClick", 0}, {"DoubleClick", 1}}};
    return info;
}

namespace Tavrin::Core {

bool KeyHoldRule::Step(float now, bool wentDown, bool held, bool wentUp) {
    bool fire = false;
    // Tested before the release below clears the press, or OnKeyUp could never fire. With holdTime
    // 0.5, a press at 10.0 released at 10.6 fires, since 10.6 is past 10.5; a release at 10.4 does
    // not.
    if (isPressing && now > downTime + holdTime) {
        fire = execute == ReleaseType::OnTimeout ? held : wentUp;
        if (fire) isPressing = false;
    }
    if (wentDown) {
        isPressing = true;
        downTime = now;
    }
    if (wentUp) isPressing = false;
    return fire;
}

void PointerHoldRule::Down(float now) {
    isPressing = true;
    downTime = now;
}

void PointerHoldRule::Exit() {
    isPressing = false;
}

bool PointerHoldRule::Up(float now) {
    if (!isPressing) return false;
    // The press ends on any release, even one too short to fire.
    isPressing = false;
    return execute == ReleaseType::OnMouseUp && now - downTime > holdTime;
}

bool PointerHoldRule::Frame(float now, bool held) {
    if (execute != ReleaseType::OnTimeout || !isPressing || !held || now - downTime <= holdTime) return false;
    isPressing = false;
    return true;
}

bool ClickRule::Click(float now) {
    if (clickType == ClickType::SingleClick) return true;
    // Clicks at 1.0, 1.3 and 1.6: the first is remembered, the second fires, and the third, 0.6
    // after the first, is remembered instead.
    if (now - lastClickTime < DOUBLE_CLICK_TIME) return true;
    lastClickTime = now;
    return false;
}

void StayRule::Enter(float now) {
    startTime = now;
    hasBeenExecuted = false;
}

void StayRule::Exit(float now) {
    // Restarts the wait but leaves hasBeenExecuted alone; only Enter allows another firing.
    startTime = now;
}

bool StayRule::Stay(float now) {
    if (hasBeenExecuted || now <= startTime + duration) return false;
    hasBeenExecuted = true;
    return true;
}

} // namespace Tavrin::Core
