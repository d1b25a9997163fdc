/*
 * Translates SDL events into Input's queue and passes keys, buttons and wheel on to the desktop
 * shortcuts when there are any. Handle is the entry point and sends each event down one branch.
 * Mouse and touch positions both end up in drawable pixels, so SetWindowSize has to follow changes
 * of either size. Touches also go through a table that gives SDL's finger ids small numbers for as
 * long as they are down. Requests to quit only set a flag.
 */
#include "engine/platform/SdlEventTranslator.h"

#include "engine/input/Input.h"
#include "engine/platform/DesktopShortcuts.h"
#include "engine/platform/SdlKeys.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {

/// Input's button number of an SDL button; -1 for buttons Input does not track.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

} // namespace

SdlEventTranslator::SdlEventTranslator(Input& input, DesktopShortcuts* shortcuts)
    : input_(input), shortcuts_(shortcuts) {}

void SdlEventTranslator::SetWindowSize(WindowSize window, WindowSize drawable) {
    // A minimised window can report 0: keep the last usable size rather than divide by it.
    if (window.width > 0 && window.height > 0) window_ = window;
    if (drawable.width > 0 && drawable.height > 0) drawable_ = drawable;
}

// SDL reports the mouse in window units, which differ from pixels on high-density displays: x =
// 100 in a window 800 wide with a drawable 1600 wide becomes 200.
float SdlEventTranslator::MouseX(int x) const {
    return static_cast<float>(x) * static_cast<float>(drawable_.width) / static_cast<float>(window_.width);
}

float SdlEventTranslator::MouseY(int y) const {
    return static_cast<float>(y) * static_cast<float>(drawable_.height) / static_cast<float>(window_.height);
}

int SdlEventTranslator::FingersDown() const {
    return static_cast<int>(fingers_.size());
}

// Returns the number a finger already has, or on a press gives it the lowest free one. With 0 and
// 1 down, lifting 0 lets the next press take 0 while the other finger stays 1. An unknown finger
// that is not pressing gets -1.
int SdlEventTranslator::FingerFor(std::int64_t sdlId, bool press) {
    for (const Finger& f : fingers_)
        if (f.sdlId == sdlId) return f.id;
    if (!press) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({sdlId, id});
    return id;
}

// Frees the finger's number for reuse; an unknown id changes nothing.
void SdlEventTranslator::Lift(std::int64_t sdlId) {
    for (auto it = fingers_.begin(); it != fingers_.end(); ++it)
        if (it->sdlId == sdlId) {
            fingers_.erase(it);
            return;
        }
}

void SdlEventTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        // Keys let go while another window has the keyboard would otherwise stay held in the shortcuts.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && shortcuts_) shortcuts_->ReleaseAll();
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Drops auto-repeat before anything else, so holding a key, the keypad's plus included,
        // counts as one press.
        if (event.key.repeat != 0) return;
        const bool down = event.type == SDL_KEYDOWN;
        const int scancode = event.key.keysym.scancode;
        // Does not return, so Escape can still reach Input as an ordinary key.
        if (down && scancode == SDL_SCANCODE_ESCAPE) quit_ = true;
        // The keypad keys are handled before the lookup below, so they zoom whether or not they
        // map to a Key.
        if (shortcuts_ && down && scancode == SDL_SCANCODE_KP_PLUS) shortcuts_->Zoom(1.0f);
        if (shortcuts_ && down && scancode == SDL_SCANCODE_KP_MINUS) shortcuts_->Zoom(-1.0f);
        const auto key = KeyFromScancode(scancode);
        if (!key) return;
        input_.QueueEvent(InputEvent::KeyChange(*key, down));
        // The shortcuts get the key in addition to Input, not instead of it.
        if (shortcuts_) shortcuts_->OnKey(*key, down);
        return;
    }
    case SDL_MOUSEMOTION:
        // SDL can mimic a mouse from touches. Those fingers already arrive as finger events, so
        // taking both would report one touch twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        input_.QueueEvent(
            InputEvent::Pointer(PointerKind::Move, {MouseX(event.motion.x), MouseY(event.motion.y)}, MOUSE_POINTER));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        const int button = ButtonOf(event.button.button);
        if (button < 0) return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        input_.QueueEvent(InputEvent::Pointer(down ? PointerKind::Down : PointerKind::Up,
                                              {MouseX(event.button.x), MouseY(event.button.y)}, MOUSE_POINTER, button));
        if (shortcuts_) shortcuts_->OnMouseButton(button, down);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        // A flipped wheel reports its values with the opposite sign; negating them gives both
        // settings the same meaning, so a flipped -1 counts as 1.
        const float notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
        input_.QueueEvent(InputEvent::Wheel(notches));
        if (shortcuts_) shortcuts_->OnWheel(notches);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // The reverse case: touches SDL makes up from the mouse, which the mouse branches already
        // cover.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        // SDL gives finger positions as fractions of the window, so 0.5 across a drawable 1920
        // wide is pixel 960.
        const Vector2 at{event.tfinger.x * static_cast<float>(drawable_.width),
                         event.tfinger.y * static_cast<float>(drawable_.height)};
        const std::int64_t sdlId = event.tfinger.fingerId;
        const int id = FingerFor(sdlId, event.type == SDL_FINGERDOWN);
        // A move or lift of a finger whose press was not recorded has no number to report under
        // and is dropped.
        if (id < 0) return;
        const PointerKind kind = event.type == SDL_FINGERDOWN ? PointerKind::Down
                                 : event.type == SDL_FINGERUP ? PointerKind::Up
                                                              : PointerKind::Move;
        // A second down of a finger already down is SDL's to sort out; Input drops it as contradicting.
        input_.QueueEvent(InputEvent::Pointer(kind, at, id));
        // Comes last, because the Up event still needs the number that this releases.
        if (kind == PointerKind::Up) Lift(sdlId);
        return;
    }
    default:
        return;
    }
}

} // namespace eng
