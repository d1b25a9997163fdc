/*
 * Turns queued input events into the key, mouse, touch and axis state that readers query for one
 * frame. Once per Input phase, Frame clears what lasts a single frame, runs the sources, applies
 * the queue in order and then smooths the keyboard axes from the keys now held. Events that
 * contradict the held state are dropped before they change anything or reach the pointer event
 * list.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

Input::Input(World& world) : world_(world) {
    world_.SetService<Input>(this);
    hook_ = world_.AddFrameHook(FramePhase::Input, [this] { Frame(); });
}

Input::~Input() {
    world_.RemoveFrameHook(hook_);
    // Clears the service only if it is still this object, so another Input registered since then
    // stays in place.
    if (world_.GetService<Input>() == this) world_.SetService<Input>(nullptr);
}

void Input::QueueEvent(const InputEvent& event) {
    queue_.push_back(event);
}

int Input::AddSource(std::function<void()> source) {
    // Ids count up and are not reused, so removing an id a second time cannot hit a newer source.
    const int id = nextSourceId_++;
    sources_.push_back({id, std::move(source)});
    return id;
}

void Input::RemoveSource(int id) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [id](const SourceEntry& s) { return s.id == id; }),
                   sources_.end());
}

Touch Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount());
    // Repeats the assert's test because NDEBUG builds compile the assert out.
    if (index < 0 || index >= TouchCount()) return {};
    return touches_[static_cast<std::size_t>(index)].touch;
}

float Input::GetAxis(std::string_view name) const {
    if (name == MOUSE_X) return mouseDelta_.x;
    if (name == MOUSE_Y) return -mouseDelta_.y;
    if (name == MOUSE_SCROLL_WHEEL) return wheel_;
    if (name == HORIZONTAL) return horizontal_;
    if (name == VERTICAL) return vertical_;
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view name) const {
    if (name == HORIZONTAL) return RawAxis(Key::D, Key::Right, Key::A, Key::Left);
    if (name == VERTICAL) return RawAxis(Key::W, Key::Up, Key::S, Key::Down);
    return GetAxis(name);
}

float Input::RawAxis(Key plus, Key plusAlt, Key minus, Key minusAlt) const {
    const bool p = GetKey(plus) || GetKey(plusAlt);
    const bool m = GetKey(minus) || GetKey(minusAlt);
    return static_cast<float>(static_cast<int>(p) - static_cast<int>(m));
}

namespace {
// Moves an axis one frame towards its raw value. With dt 0.1 the step is 0.3: a held key takes 0
// to 0.3, 0.6, 0.9 and then 1, as 1.2 is cut to the raw value. Reversing from 0.8 starts again at
// 0 and gives -0.3.
float Smoothed(float value, float raw, float dt) {
    if (raw == 0.0f) {
        const float step = Input::AXIS_GRAVITY * dt;
        // A value within one step of 0 becomes exactly 0, so it does not swing past and jitter
        // around it.
        return value > step ? value - step : (value < -step ? value + step : 0.0f);
    }
    if (value * raw < 0.0f) value = 0.0f;
    const float next = value + raw * Input::AXIS_SENSITIVITY * dt;
    return raw > 0.0f ? (next > raw ? raw : next) : (next < raw ? raw : next);
}
} // namespace

void Input::SmoothAxes(float dt) {
    horizontal_ = Smoothed(horizontal_, GetAxisRaw(HORIZONTAL), dt);
    vertical_ = Smoothed(vertical_, GetAxisRaw(VERTICAL), dt);
}

std::optional<WidgetInfo> Input::LocateWidget(std::string_view name) const {
    if (!widgetLocator_) return std::nullopt;
    return widgetLocator_(name);
}

void Input::Frame() {
    // Masking with HELD drops last frame's edges but keeps keys that are still down.
    for (auto& k : keys_)
        k &= HELD;
    for (auto& b : buttons_)
        b &= HELD;
    pointerEvents_.clear();
    mouseDelta_ = Vector2::zero;
    wheel_ = 0.0f;
    // Ended and cancelled touches have had their one frame with readers and go now.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const ActiveTouch& t) {
                                      return t.touch.phase == TouchPhase::Ended ||
                                             t.touch.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Erasing shifts the later touches, so the finger-to-index map is rebuilt from the new
    // positions.
    liveTouches_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        ActiveTouch& t = touches_[i];
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vector2::zero;
        t.frameStart = t.touch.position;
        liveTouches_.emplace(t.touch.fingerId, i);
    }

    // A copy, so a source that removes itself (or adds another) does not disturb this pass.
    if (!sources_.empty()) {
        // Since the copy is what runs, a source removed by an earlier one is still called this
        // frame, and one added now first runs in the next.
        auto sources = sources_;
        for (auto& s : sources)
            s.fn();
    }
    // Swapping after the sources have run takes in their events, leaves queue_ empty for new ones
    // and lets both vectors keep their storage.
    applying_.swap(queue_);
    for (const InputEvent& e : applying_)
        Apply(e);
    applying_.clear();
    // Comes after the events, so the axes answer to this frame's keys.
    SmoothAxes(world_.GetTime().unscaledDeltaTime);
}

void Input::Apply(const InputEvent& e) {
    // Pointer ids below zero other than MOUSE_POINTER match no branch and are ignored. A wheel
    // value that is not finite counts as 0, since a NaN would spoil the whole frame's sum.
    if (e.type == InputEvent::Type::Key)
        ApplyKey(e.key, e.pressed);
    else if (e.type == InputEvent::Type::Wheel)
        wheel_ += std::isfinite(e.wheel) ? e.wheel : 0.0f;
    else if (e.pointerId == MOUSE_POINTER)
        ApplyMouse(e);
    else if (e.pointerId >= 0)
        ApplyTouch(e);
}

void Input::ApplyKey(Key key, bool down) {
    const auto i = static_cast<std::size_t>(key);
    if (key == Key::None || i >= KEY_COUNT) return;
    std::uint8_t& k = keys_[i];
    // Drops repeats, so a key reported down again while held gives no second PRESSED edge.
    if (down == ((k & HELD) != 0)) return;
    // Edges add up within a frame: a press gives HELD and PRESSED (3), and a release after it
    // leaves PRESSED and RELEASED (6).
    k = down ? static_cast<std::uint8_t>((k | HELD | PRESSED)) : static_cast<std::uint8_t>((k & ~HELD) | RELEASED);
}

void Input::ApplyMouse(const InputEvent& e) {
    if (e.kind == PointerKind::Cancel) return;
    if (e.kind == PointerKind::Move) {
        MoveMouse(e.position);
        pointerEvents_.push_back({e.kind, MOUSE_POINTER, 0, e.position});
        return;
    }
    if (e.button < 0 || e.button >= MOUSE_BUTTON_COUNT) return;
    std::uint8_t& b = buttons_[static_cast<std::size_t>(e.button)];
    const bool down = e.kind == PointerKind::Down;
    // A dropped press or release also leaves the mouse position alone and adds no pointer event.
    if (down == ((b & HELD) != 0)) return;
    b = down ? static_cast<std::uint8_t>(b | HELD | PRESSED) : static_cast<std::uint8_t>((b & ~HELD) | RELEASED);
    MoveMouse(e.position);
    pointerEvents_.push_back({e.kind, MOUSE_POINTER, e.button, e.position});
}

void Input::MoveMouse(Vector2 to) {
    // Movement adds up over the frame's events; the first position has nothing to be measured
    // from.
    if (mouseSeen_)
        mouseDelta_ = {mouseDelta_.x + (to.x - mousePosition_.x), mouseDelta_.y + (to.y - mousePosition_.y)};
    mousePosition_ = to;
    mouseSeen_ = true;
}

void Input::ApplyTouch(const InputEvent& e) {
    // The finger's live touch, found by its id: one that ended earlier this frame is kept for readers but is no
    // longer live, so the same finger can go down again within the frame.
    ++touchRecordsExamined_;
    const auto live = liveTouches_.find(e.pointerId);
    if (e.kind == PointerKind::Down) {
        // A finger that is already down cannot begin a second touch.
        if (live != liveTouches_.end()) return;
        ActiveTouch t;
        t.touch.fingerId = e.pointerId;
        t.touch.position = e.position;
        t.touch.phase = TouchPhase::Began;
        t.frameStart = e.position;
        touches_.push_back(t);
        liveTouches_.emplace(e.pointerId, touches_.size() - 1);
    } else {
        if (live == liveTouches_.end()) return;
        ActiveTouch& active = touches_[live->second];
        Touch& t = active.touch;
        t.position = e.position;
        // Measured from where the frame started, not from the last event: x going from 10 to 14
        // and then 20 gives 10.
        t.deltaPosition = {e.position.x - active.frameStart.x, e.position.y - active.frameStart.y};
        // Began survives moves in the same frame so readers notice the new touch, but an Up or
        // Cancel replaces it.
        if (e.kind == PointerKind::Up)
            t.phase = TouchPhase::Ended;
        else if (e.kind == PointerKind::Cancel)
            t.phase = TouchPhase::Canceled;
        else if (t.phase != TouchPhase::Began)
            t.phase = TouchPhase::Moved;
        // Only the map entry goes; the touch itself stays in touches_ until the next Frame.
        if (e.kind == PointerKind::Up || e.kind == PointerKind::Cancel) liveTouches_.erase(live);
    }
    pointerEvents_.push_back({e.kind, e.pointerId, 0, e.position});
}

} // namespace eng
