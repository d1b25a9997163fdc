/*
 * Carries each pointer event from the input layer to the UI handlers under it. Frame feeds the
 * events one by one to Dispatch, which converts the position to bottom-left pixels, settles the
 * hover and then passes on to Down, Move or Release. Down records a press with its targets in
 * presses_, and Move and Release deliver to those recorded targets, whatever the pointer is over
 * by then. Hover is kept apart in hovers_ and follows the pointer whether or not it is pressed.
 * HitTest and Locate both search the draw order from its end.
 */
#include "engine/ui/PointerDispatcher.h"

#include "engine/camera/ScreenSpace.h"
#include "engine/core/Guarded.h"
#include "engine/core/HandlerLookup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/Visual.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {

using handlers::Live;
using handlers::Nearest;

/// Every live handler of kind I on the target, each through the guard.
template <class I, class Call> void Deliver(World& world, const Ref<SceneObject>& target, Call call) {
    handlers::Deliver<I>(world, "pointer handler", target, call);
}

bool Hittable(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (const auto* v = dynamic_cast<const Visual*>(c.get()); v && v->raycastTarget && Live(*v)) return true;
    return false;
}

// Edges count as inside, so a press at a slider's very end (where an input script puts its maximum) lands on it.
bool Inside(const Rect& r, Vector2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

} // namespace

PointerDispatcher::PointerDispatcher(World& world) : world_(world) {
    world_.SetService<PointerDispatcher>(this);
    hook_ = world_.AddFrameHook(FramePhase::PointerUi, [this] { Frame(); });
    InstallLocator();
}

// Both the frame hook and the widget locator capture this, so they must be gone before the object
// is. The locator and the service are cleared only where they are still the ones set up here, so a
// replacement Input or dispatcher is left alone.
PointerDispatcher::~PointerDispatcher() {
    world_.RemoveFrameHook(hook_);
    if (locatorOwner_ && world_.GetService<Input>() == locatorOwner_) locatorOwner_->SetWidgetLocator({});
    if (world_.GetService<PointerDispatcher>() == this) world_.SetService<PointerDispatcher>(nullptr);
}

// Called by the constructor and again at the start of each frame, so an Input registered later or
// swapped for another still gets the locator; with the same Input it returns at once.
void PointerDispatcher::InstallLocator() {
    Input* input = world_.GetService<Input>();
    if (!input || input == locatorOwner_) return;
    input->SetWidgetLocator([this](std::string_view name) { return Locate(name); });
    locatorOwner_ = input;
}

SceneObject* PointerDispatcher::HitTest(Vector2 screenPoint) const {
    // The order is built afresh on each call, so a hit test sees changes that handlers made a
    // moment earlier.
    const std::vector<UiDrawItem> items = UiDrawOrder(world_);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Inside(it->screenRect, screenPoint) && Hittable(*it->object)) return it->object;
    return nullptr;
}

std::optional<WidgetInfo> PointerDispatcher::Locate(std::string_view name) const {
    const std::vector<UiDrawItem> items = UiDrawOrder(world_);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->object->Name() != name) continue;
        WidgetInfo info;
        info.screenRect = ScreenToInputRect(it->screenRect, ScreenSize(world_).y);
        if (const Slider* s = it->object->GetComponent<Slider>()) {
            info.minValue = s->Reversed() ? s->maxValue : s->minValue;
            info.maxValue = s->Reversed() ? s->minValue : s->maxValue;
            info.value = s->Value();
            info.horizontal = s->Horizontal();
        }
        if (const Joystick* j = it->object->GetComponent<Joystick>()) info.stickRadius = j->EffectiveRadius();
        return info;
    }
    return std::nullopt;
}

SceneObject* PointerDispatcher::Pressed(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointerId == pointerId) return p.pressed.Get();
    return nullptr;
}

// The result points into presses_ and holds only until a press is added or removed.
PointerDispatcher::Press* PointerDispatcher::Find(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

PointerEventData PointerDispatcher::Data(const Press& press, Vector2 position) const {
    PointerEventData d;
    d.pointerId = press.pointerId;
    d.position = position;
    d.pressPosition = press.pressPosition;
    d.delta = position - press.lastPosition;
    d.pressed = press.pressed.Get();
    return d;
}

void PointerDispatcher::Frame() {
    InstallLocator();
    const Input* input = world_.GetService<Input>();
    if (!input) return;
    const std::vector<PointerEvent>& events = input->PointerEvents();
    for (std::size_t i = 0; i < events.size(); ++i)
        Dispatch(events[i]);
}

void PointerDispatcher::Dispatch(const PointerEvent& e) {
    // Only the left mouse button presses UI; the other buttons' events pass by.
    if (e.pointerId == MOUSE_POINTER && e.kind != PointerKind::Move && e.button != 0) return;
    const Vector2 position = InputToScreenPoint(e.position, ScreenSize(world_).y);
    const bool lifted = e.pointerId != MOUSE_POINTER && (e.kind == PointerKind::Up || e.kind == PointerKind::Cancel);
    // Hover comes before the press handling: a finger landing on an object is heard as enter and
    // then down, and a lifting one as exit and then up.
    UpdateHover(e.pointerId, position, lifted);
    switch (e.kind) {
    case PointerKind::Down:
        Down(e.pointerId, position);
        break;
    case PointerKind::Move:
        if (Press* p = Find(e.pointerId)) Move(*p, position);
        break;
    case PointerKind::Up:
        Release(e.pointerId, position, false);
        break;
    case PointerKind::Cancel:
        Release(e.pointerId, position, true);
        break;
    }
}

void PointerDispatcher::UpdateHover(int pointerId, Vector2 position, bool leave) {
    auto it =
        std::find_if(hovers_.begin(), hovers_.end(), [pointerId](const Hover& h) { return h.pointerId == pointerId; });
    SceneObject* hit = leave ? nullptr : HitTest(position);
    const Ref<SceneObject> enter = Nearest<IPointerEnterHandler>(hit);
    const Ref<SceneObject> exit = Nearest<IPointerExitHandler>(hit);
    if (it == hovers_.end()) {
        // A pointer over no enter or exit handler gets no entry, and the erase at the end drops
        // one that has left them all, so hovers_ does not collect old finger ids.
        if (!enter && !exit) return;
        it = hovers_.insert(hovers_.end(), Hover{pointerId, {}, {}});
    }
    if (it->enter == enter && it->exit == exit) return;
    // The entry is overwritten before the handlers are called, so the old targets are kept in a
    // copy for the comparisons below.
    const Hover before = *it;
    it->enter = enter;
    it->exit = exit;
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    // Exit and enter targets are compared separately. Moving from a button with both handlers onto
    // its child that has only an enter handler changes the enter target but not the exit one: the
    // child hears enter, and the button hears no exit.
    if (before.exit && before.exit != exit)
        Deliver<IPointerExitHandler>(world_, before.exit, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
    if (enter && enter != before.enter)
        Deliver<IPointerEnterHandler>(world_, enter, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    if (!enter && !exit)
        hovers_.erase(std::find_if(hovers_.begin(), hovers_.end(),
                                   [pointerId](const Hover& h) { return h.pointerId == pointerId; }));
}

void PointerDispatcher::Down(int pointerId, Vector2 position) {
    // Input never sends a second down without an up; should one come, the old press ends first.
    if (Find(pointerId)) Release(pointerId, position, true);
    SceneObject* hit = HitTest(position);
    Press press;
    press.pointerId = pointerId;
    press.pressPosition = position;
    press.lastPosition = position;
    const Ref<SceneObject> down = Nearest<IPointerDownHandler>(hit);
    press.up = Nearest<IPointerUpHandler>(hit);
    press.click = Nearest<IPointerClickHandler>(hit);
    press.beginDrag = Nearest<IBeginDragHandler>(hit);
    press.drag = Nearest<IDragHandler>(hit);
    press.endDrag = Nearest<IEndDragHandler>(hit);
    press.pressed = down ? down : press.click;
    // Stored before the delivery, so Pressed() already answers for this pointer while
    // OnPointerDown runs.
    presses_.push_back(press);
    const PointerEventData data = Data(press, position);
    Deliver<IPointerDownHandler>(world_, down, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void PointerDispatcher::Move(Press& press, Vector2 position) {
    // An event at the same position is no movement, so it neither starts a drag nor reaches the
    // drag handler; any other distance does, as there is no threshold.
    if (Vector2::ExactlyEqual(position, press.lastPosition)) return;
    // The data must be built before lastPosition moves on, since the delta is taken from it. After
    // a press at (100, 50), a move to (103, 50) reports (3, 0), and the next one to (105, 50)
    // reports (2, 0).
    const PointerEventData data = Data(press, position);
    press.lastPosition = position;
    if (!press.dragging) {
        press.dragging = true;
        Deliver<IBeginDragHandler>(world_, press.beginDrag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    Deliver<IDragHandler>(world_, press.drag, [&data](IDragHandler& h) { h.OnDrag(data); });
}

void PointerDispatcher::Release(int pointerId, Vector2 position, bool cancelled) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [pointerId](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return;
    // The press is copied out and erased before any handler is called, so Pressed() no longer
    // finds this pointer during OnPointerUp, OnPointerClick and OnEndDrag, while the event data
    // still names the pressed object.
    const Press press = *it;
    presses_.erase(it);
    const PointerEventData data = Data(press, position);
    Deliver<IPointerUpHandler>(world_, press.up, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!cancelled && press.click) {
        // This hit test runs after OnPointerUp, so if that handler hides the object or covers it
        // with another raycast target, the click can be lost.
        const Ref<SceneObject> clickAtUp = Nearest<IPointerClickHandler>(HitTest(position));
        if (clickAtUp == press.click)
            Deliver<IPointerClickHandler>(world_, press.click,
                                          [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (press.dragging)
        Deliver<IEndDragHandler>(world_, press.endDrag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
}

} // namespace eng
