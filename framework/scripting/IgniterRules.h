#pragma once

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Core {

/// Which clock a hold is timed on.
enum class TimeMode : std::int32_t { Game = 0, Unscaled = 1 };

/// The key-hold rule of the key-hold igniters, stepped once per frame: a press held longer than holdTime fires
/// once, on the key's release (OnKeyUp) or while it is still held (OnTimeout).
struct KeyHoldRule {
    enum class ReleaseType : std::int32_t { OnKeyUp = 0, OnTimeout = 1 };

    float holdTime = 0.5f;
    ReleaseType execute = ReleaseType::OnKeyUp;
    /// When the tracked press began.
    float downTime = -9999.0f;
    /// Whether a press is being tracked.
    bool isPressing = false;

    /// One frame at time `now` with the key's state this frame; true when the igniter fires.
    bool Step(float now, bool wentDown, bool held, bool wentUp);
};

/// The pointer-hold rule of the mouse-hold igniters, fed the object's pointer events and stepped each frame;
/// times from the scaled game clock.
struct PointerHoldRule {
    enum class ReleaseType : std::int32_t { OnMouseUp = 0, OnTimeout = 1 };

    float holdTime = 0.5f;
    ReleaseType execute = ReleaseType::OnMouseUp;
    float downTime = -999.0f;
    bool isPressing = false;

    /// The igniter's button went down on the object.
    void Down(float now);
    /// The pointer left the object.
    void Exit();
    /// The igniter's button went up; true when the igniter fires.
    bool Up(float now);
    /// Once per frame with whether the button is held; true when the igniter fires.
    bool Frame(float now, bool held);
};

/// The click rule of the click igniters: every click fires, or with DoubleClick only a click that comes less
/// than DOUBLE_CLICK_TIME after the remembered one (which it leaves unchanged); any later click is remembered
/// instead of firing.
struct ClickRule {
    enum class ClickType : std::int32_t { SingleClick = 0, DoubleClick = 1 };
    static constexpr float DOUBLE_CLICK_TIME = 0.5f;

    ClickType clickType = ClickType::SingleClick;
    float lastClickTime = -100.0f;

    /// A click of the igniter's button at game time `now`; true when the igniter fires.
    bool Click(float now);
};

/// The stay rule of the stay-timeout igniters: each entry fires at most once, and only when the stay lasts longer
/// than duration.
struct StayRule {
    float duration = 2.0f;
    float startTime = 0.0f;
    bool hasBeenExecuted = false;

    void Enter(float now);
    void Exit(float now);
    /// A physics step with a qualifying collider inside; true when the igniter fires.
    bool Stay(float now);
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TimeMode>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::KeyHoldRule::ReleaseType>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::PointerHoldRule::ReleaseType>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ClickRule::ClickType>();
