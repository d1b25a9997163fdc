#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstddef>
#include <string>

namespace eng {

class Input;

/// Names of the UI objects the desktop shortcuts work.
struct ShortcutControls {
    std::string fireButton = "ShootButton";
    std::string zoomSlider = "ZoomSlider";
    std::string joystick = "Joystick";
};

/// Keyboard and mouse shortcuts for the on-screen controls a touch player uses. They do not call the game: they
/// touch the UI objects through Input's pointer queue, as a finger (or an input script) would, so the UI's
/// pointer dispatch presses the button, drags the slider and deflects the stick.
///
/// - Space or the right mouse button holds the fire button down (released when the last of them is let go);
/// - each wheel notch or press of + (the = key) or − moves the zoom slider a tenth of its range, up or down;
/// - the arrows and W A S D hold the joystick deflected towards them (diagonals at full length, not beyond).
///
/// What was asked between two frames is turned into pointer events at the start of the next Input phase, with
/// the UI objects located then. A control that is not on the screen is skipped without a word: the shortcuts
/// are a convenience, and most scenes have no controls.
class DesktopShortcuts {
public:
    /// Finger ids the shortcuts touch with: above the ids of devices and input scripts.
    static constexpr int FINGER_BASE = 2000;
    static constexpr int FIRE_FINGER = FINGER_BASE;
    static constexpr int ZOOM_FINGER = FINGER_BASE + 1;
    static constexpr int STICK_FINGER = FINGER_BASE + 2;
    /// Share of the zoom slider's range one notch or key press moves it.
    static constexpr float ZOOM_STEP = 0.1f;

    /// Feeds `input` as one of its sources; `input` must outlive the shortcuts.
    explicit DesktopShortcuts(Input& input, ShortcutControls controls = {});
    ~DesktopShortcuts();
    DesktopShortcuts(const DesktopShortcuts&) = delete;
    DesktopShortcuts& operator=(const DesktopShortcuts&) = delete;

    /// A key went down or up; keys that are no shortcut are ignored. Returns whether it was one.
    bool OnKey(Key key, bool down);
    /// A mouse button (0 left, 1 right, 2 middle) went down or up; the right one is the fire shortcut.
    bool OnMouseButton(int button, bool down);
    /// The wheel turned by `notches` (positive away from the player: zoom slider up).
    void OnWheel(float notches);
    /// Moves the zoom slider by `steps` tenths of its range (the keypad's + and − come here).
    void Zoom(float steps) { zoomSteps_ += steps; }
    /// Lets go of everything held, as when the window loses the keyboard.
    void ReleaseAll();

    /// The joystick deflection the held keys ask for (x right, y up), length 1 or 0.
    Vector2 StickDeflection() const;

private:
    void Feed();
    void FeedFire();
    void FeedZoom();
    void FeedStick();
    void Queue(PointerKind kind, Vector2 position, int finger);
    bool Held(Key key) const { return heldKeys_[static_cast<std::size_t>(key)]; }

    Input& input_;
    ShortcutControls controls_;
    int source_ = 0;

    // What devices asked for since the last Input phase.
    std::array<bool, KEY_COUNT> heldKeys_{};
    bool rightButtonHeld_ = false;
    bool firePressed_ = false; // a press since the last phase, so a tap shorter than a frame still fires
    float zoomSteps_ = 0.0f;

    // What the shortcuts' fingers are doing.
    bool fireDown_ = false;
    Vector2 firePosition_;
    bool stickDown_ = false;
    Vector2 stickPosition_;
};

} // namespace eng
