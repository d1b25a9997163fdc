/*
 * Turns key, button and wheel input into finger gestures on the on-screen controls. The On...
 * methods queue nothing themselves: they record what is held, pressed or scrolled, and Feed, run
 * as an Input source, converts that into pointer events. Fire and stick gestures can stay down
 * across many feeds, so their state and last position are remembered, while a zoom drag starts and
 * ends within one feed. Each gesture has its own finger id, so they can overlap.
 */
#include "engine/platform/DesktopShortcuts.h"

#include "engine/input/Input.h"
#include "engine/input/WidgetInfo.h"

#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr int RIGHT_MOUSE_BUTTON = 1;

bool IsFireKey(Key key) {
    return key == Key::Space;
}
bool IsZoomKey(Key key) {
    return key == Key::Equals || key == Key::Minus;
}
bool IsStickKey(Key key) {
    switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::A:
    case Key::D:
    case Key::W:
    case Key::S:
        return true;
    default:
        return false;
    }
}

} // namespace

DesktopShortcuts::DesktopShortcuts(Input& input, ShortcutControls controls)
    : input_(input), controls_(std::move(controls)) {
    // The callback holds `this`, so the object must stay where it is, and the destructor has to
    // remove the source.
    source_ = input_.AddSource([this] { Feed(); });
}

DesktopShortcuts::~DesktopShortcuts() {
    input_.RemoveSource(source_);
}

bool DesktopShortcuts::OnKey(Key key, bool down) {
    if (!IsFireKey(key) && !IsZoomKey(key) && !IsStickKey(key)) return false;
    const auto i = static_cast<std::size_t>(key);
    const bool was = heldKeys_[i];
    heldKeys_[i] = down;
    // Acts on the change from up to down, so a repeated down of a held key neither fires nor zooms
    // again.
    if (down && !was) {
        if (IsFireKey(key)) firePressed_ = true;
        if (key == Key::Equals) Zoom(1.0f);
        if (key == Key::Minus) Zoom(-1.0f);
    }
    return true;
}

bool DesktopShortcuts::OnMouseButton(int button, bool down) {
    if (button != RIGHT_MOUSE_BUTTON) return false;
    if (down && !rightButtonHeld_) firePressed_ = true;
    rightButtonHeld_ = down;
    return true;
}

void DesktopShortcuts::OnWheel(float notches) {
    if (std::isfinite(notches)) Zoom(notches);
}

// Queues nothing itself: the next feed finds nothing held and lifts the fire and stick fingers.
// Presses and zoom steps already recorded are kept and still go out.
void DesktopShortcuts::ReleaseAll() {
    heldKeys_ = {};
    rightButtonHeld_ = false;
}

Vector2 DesktopShortcuts::StickDeflection() const {
    // Opposite directions cancel to 0, and two keys for the same direction, such as Right and D,
    // count once.
    const float x = static_cast<float>((Held(Key::Right) || Held(Key::D)) - (Held(Key::Left) || Held(Key::A)));
    const float y = static_cast<float>((Held(Key::Up) || Held(Key::W)) - (Held(Key::Down) || Held(Key::S)));
    // A diagonal goes as far as a straight push, not √2 times as far.
    const float length = std::sqrt(x * x + y * y);
    // Up and Right give (1, 1) of length 1.414, which becomes about (0.707, 0.707). The test
    // avoids dividing by zero when no direction is left.
    return length > 0.0f ? Vector2{x / length, y / length} : Vector2{};
}

void DesktopShortcuts::Queue(PointerKind kind, Vector2 position, int finger) {
    input_.QueueEvent(InputEvent::Pointer(kind, position, finger));
}

void DesktopShortcuts::Feed() {
    FeedFire();
    FeedZoom();
    FeedStick();
}

void DesktopShortcuts::FeedFire() {
    const bool wanted = Held(Key::Space) || rightButtonHeld_;
    const bool tapped = firePressed_;
    // Cleared before the button is looked up, so a tap with no button on screen is dropped, while
    // a held key tries again on each feed.
    firePressed_ = false;
    if (!fireDown_ && (wanted || tapped)) {
        const auto button = input_.LocateWidget(controls_.fireButton);
        if (!button) return;
        firePosition_ = WidgetCentre(*button);
        Queue(PointerKind::Down, firePosition_, FIRE_FINGER);
        fireDown_ = true;
    }
    // The finger lifts where it went down, so the button sees a click even if it moved meanwhile.
    if (fireDown_ && !wanted) {
        // Also reached in the same feed as the Down: Space pressed and let go between two feeds
        // leaves `wanted` false and `tapped` true, which queues both events.
        Queue(PointerKind::Up, firePosition_, FIRE_FINGER);
        fireDown_ = false;
    }
}

void DesktopShortcuts::FeedZoom() {
    const float steps = zoomSteps_;
    // Taken even if no slider is found, so steps do not pile up and jump once one appears.
    zoomSteps_ = 0.0f;
    if (!(steps > 0.0f || steps < 0.0f)) return;
    const auto slider = input_.LocateWidget(controls_.zoomSlider);
    if (!slider) return;
    const float range = std::fabs(slider->maxValue - slider->minValue);
    // A drag from the handle to the new value's place: the slider takes the value at the pointer.
    const Vector2 from = SliderPoint(*slider, slider->value);
    // On a slider from 0 to 5 at value 2, two notches ask for 2 + 2 * 0.1 * 5 = 3.
    const Vector2 to = SliderPoint(*slider, slider->value + steps * ZOOM_STEP * range);
    Queue(PointerKind::Down, from, ZOOM_FINGER);
    Queue(PointerKind::Move, to, ZOOM_FINGER);
    Queue(PointerKind::Up, to, ZOOM_FINGER);
}

void DesktopShortcuts::FeedStick() {
    const Vector2 deflection = StickDeflection();
    const bool wanted = deflection.x != 0.0f || deflection.y != 0.0f;
    if (!wanted) {
        if (stickDown_) Queue(PointerKind::Up, stickPosition_, STICK_FINGER);
        stickDown_ = false;
        return;
    }
    const auto stick = input_.LocateWidget(controls_.joystick);
    if (!stick) return;
    // A new push lands on the centre first and then moves out in the same feed, so the stick sees
    // a drag from its middle.
    if (!stickDown_) {
        Queue(PointerKind::Down, WidgetCentre(*stick), STICK_FINGER);
        stickDown_ = true;
        stickPosition_ = WidgetCentre(*stick);
    }
    const Vector2 to = StickPoint(*stick, deflection);
    // The target is worked out afresh each feed, so steady keys send nothing more unless the stick
    // itself moves on screen.
    if (to.x != stickPosition_.x || to.y != stickPosition_.y) Queue(PointerKind::Move, to, STICK_FINGER);
    stickPosition_ = to;
}

} // namespace eng
