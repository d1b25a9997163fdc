#pragma once

#include "engine/input/CursorLockMode.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"
#include "engine/input/WidgetInfo.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class World;

/// The state of keys, mouse and touches as the simulation sees it during one frame. Devices and scripts queue
/// events at any time; they take effect together in the World's Input phase, so every reader within a frame sees
/// the same state, and edges (down/up this frame) last exactly one frame. Events keep their order: a key pressed
/// and released within one frame reads as both down and up that frame, and as not held afterwards. Events that
/// contradict the state (a press of a key already held, a release of a button not held, a move of a finger not
/// down) are dropped, so readers never see an up without its down.
///
/// Positions are screen pixels with the origin at the top left and y growing downwards; the UI converts to its
/// own space. Made beside the World and destroyed before it; registers itself as the World's Input service.
class Input {
public:
    /// Mouse buttons tracked: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static constexpr int MOUSE_BUTTON_COUNT = 5;

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Queues an event for the next Input phase (this frame's, if it has not run yet).
    void QueueEvent(const InputEvent& event);
    /// Adds a producer called at the start of every Input phase, before the queue is applied, so the events
    /// it queues count for this very frame (input scripts, bots). Producers run in the order added.
    int AddSource(std::function<void()> source);
    void RemoveSource(int id);

    /// Whether the key is held after this frame's events.
    bool GetKey(Key key) const { return Has(key, HELD); }
    /// Whether the key went down this frame.
    bool GetKeyDown(Key key) const { return Has(key, PRESSED); }
    /// Whether the key went up this frame.
    bool GetKeyUp(Key key) const { return Has(key, RELEASED); }

    /// The same for a stored key code: a key's code reads the key, a mouse button's code the button (MouseLeft
    /// is button 0); KeyCode::None and numbers that are no code read false.
    bool GetKey(KeyCode code) const { return HasCode(code, HELD); }
    bool GetKeyDown(KeyCode code) const { return HasCode(code, PRESSED); }
    bool GetKeyUp(KeyCode code) const { return HasCode(code, RELEASED); }

    /// Whether the mouse button is held; false for buttons out of range.
    bool GetMouseButton(int button) const { return HasButton(button, HELD); }
    bool GetMouseButtonDown(int button) const { return HasButton(button, PRESSED); }
    bool GetMouseButtonUp(int button) const { return HasButton(button, RELEASED); }
    /// The mouse's last known position: pixels, top-left origin, y down.
    Vector2 MousePosition() const { return mousePosition_; }
    /// Whether the mouse has reported a position (moved or pressed) since this Input was made; on a touch-only
    /// device it never does, and MousePosition() means nothing.
    bool MousePresent() const { return mouseSeen_; }

    /// Name of the axis of the mouse's movement to the right.
    static constexpr std::string_view MOUSE_X = "Mouse X";
    /// Name of the axis of the mouse's movement upwards.
    static constexpr std::string_view MOUSE_Y = "Mouse Y";
    /// Name of the axis of the mouse wheel: the notches it turned this frame, positive away from the player.
    static constexpr std::string_view MOUSE_SCROLL_WHEEL = "Mouse ScrollWheel";
    /// Name of the keyboard's left-right axis: D or Right towards +1, A or Left towards -1.
    static constexpr std::string_view HORIZONTAL = "Horizontal";
    /// Name of the keyboard's up-down axis: W or Up towards +1, S or Down towards -1.
    static constexpr std::string_view VERTICAL = "Vertical";

    /// How fast a keyboard axis moves towards the direction held, in units per real second: from rest to full
    /// deflection in a third of a second.
    static constexpr float AXIS_SENSITIVITY = 3.0f;
    /// How fast a keyboard axis falls back to 0 once no key of it is held (or both directions are), in units per
    /// real second.
    static constexpr float AXIS_GRAVITY = 3.0f;

    /// A named axis. MOUSE_X and MOUSE_Y are the pixels the mouse moved this frame, to the right and upwards
    /// (screen y grows downwards, so "Mouse Y" is its negated change); the first position ever seen moves
    /// nothing. MOUSE_SCROLL_WHEEL is the sum of this frame's wheel events. HORIZONTAL and VERTICAL are smoothed, in
    /// [-1, 1]: each frame the value moves towards the raw value by AXIS_SENSITIVITY (a direction held) or AXIS_GRAVITY
    /// (none) times the frame's real seconds, and pressing the opposite direction snaps it to 0 first, so turning round
    /// never drifts through the old direction. Real seconds, so the keys answer the same in slow motion and at time
    /// scale 0. 0 for any other name.
    float GetAxis(std::string_view name) const;
    /// A named axis without smoothing: HORIZONTAL and VERTICAL are -1, 0 or 1 from the keys held after this
    /// frame's events (opposite keys cancel); the mouse axes as GetAxis. 0 for any other name.
    float GetAxisRaw(std::string_view name) const;

    /// How the platform is asked to hold the mouse cursor; a setting the window honours where it can. Readers
    /// that turn mouse motion into a view compare it with the mode they last saw, to drop the jump a change makes.
    CursorLockMode GetCursorLockMode() const { return cursorLockMode_; }
    void SetCursorLockMode(CursorLockMode mode) { cursorLockMode_ = mode; }

    /// Touches of this frame in the order they began; those that ended this frame are still listed.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` (0 to TouchCount() - 1); a default Touch (fingerId -1, Canceled) out of range.
    Touch GetTouch(int index) const;

    /// This frame's pointer events (mouse and touches) in arrival order, after dropping contradicting ones.
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }

    /// Sets how names of UI objects are found (the UI layer installs it); an empty function removes it.
    void SetWidgetLocator(WidgetLocator locator) { widgetLocator_ = std::move(locator); }
    /// The UI object of that name; none when nothing is installed or no object has that name.
    std::optional<WidgetInfo> LocateWidget(std::string_view name) const;

    /// Touch records examined to find the live touch of a finger, since this Input was made: the work that
    /// applying touch events costs, which tests and benchmarks bound.
    std::uint64_t TouchRecordsExamined() const { return touchRecordsExamined_; }

private:
    static constexpr std::uint8_t HELD = 1;
    static constexpr std::uint8_t PRESSED = 2;
    static constexpr std::uint8_t RELEASED = 4;

    struct ActiveTouch {
        Touch touch;
        Vector2 frameStart;
    };
    struct SourceEntry {
        int id;
        std::function<void()> fn;
    };

    bool Has(Key key, std::uint8_t bit) const {
        const auto i = static_cast<std::size_t>(key);
        return i < KEY_COUNT && (keys_[i] & bit) != 0;
    }
    bool HasButton(int button, std::uint8_t bit) const {
        return button >= 0 && button < MOUSE_BUTTON_COUNT && (buttons_[static_cast<std::size_t>(button)] & bit) != 0;
    }
    bool HasCode(KeyCode code, std::uint8_t bit) const {
        if (const int button = MouseButtonOfCode(code); button >= 0) return HasButton(button, bit);
        const std::optional<Key> key = KeyOfCode(code);
        return key && Has(*key, bit);
    }
    /// -1, 0 or 1 from the keys of one axis held now.
    float RawAxis(Key plus, Key plusAlt, Key minus, Key minusAlt) const;
    void SmoothAxes(float dt);

    void Frame();
    void Apply(const InputEvent& e);
    void ApplyKey(Key key, bool down);
    void ApplyMouse(const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void MoveMouse(Vector2 to);

    World& world_;
    int hook_ = 0;
    int nextSourceId_ = 1;
    std::vector<SourceEntry> sources_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> applying_;
    std::array<std::uint8_t, KEY_COUNT> keys_{};
    std::array<std::uint8_t, MOUSE_BUTTON_COUNT> buttons_{};
    Vector2 mousePosition_;
    bool mouseSeen_ = false;
    Vector2 mouseDelta_; // this frame's movement, pixels, y down
    float wheel_ = 0.0f; // this frame's wheel notches
    CursorLockMode cursorLockMode_ = CursorLockMode::None;
    float horizontal_ = 0.0f; // smoothed HORIZONTAL
    float vertical_ = 0.0f;   // smoothed VERTICAL
    std::vector<ActiveTouch> touches_;
    std::unordered_map<int, std::size_t> liveTouches_; // finger id -> index in touches_ of its live touch
    std::vector<PointerEvent> pointerEvents_;
    WidgetLocator widgetLocator_;
    std::uint64_t touchRecordsExamined_ = 0;
};

} // namespace eng
