/*
 * Turns the frame's pointer input into enter, exit, down, up and click calls on scene objects. A
 * frame hook plays the queued events in order, then hovers the pointers still present, so hover
 * also follows objects that move under a resting pointer. Down and Release both go through
 * HoverAt, which takes one sample of UI and ray, updates the pointer's hover and returns the
 * sample for the calls that follow. Two lists carry state between frames: hovers_, by pointer, and
 * presses_, by pointer and button. Each is changed before the handlers concerned are called.
 */
#include "engine/pointer/ScenePointerDispatcher.h"

#include "engine/camera/Camera.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/Guarded.h"
#include "engine/core/HandlerLookup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/pointer/CameraRaycast.h"
#include "engine/ui/PointerDispatcher.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {

using handlers::Live;
using handlers::Nearest;

/// Every live handler of kind I on the target, each through the guard.
template <class I, class Call> void Deliver(World& world, const Ref<SceneObject>& target, Call call) {
    handlers::Deliver<I>(world, "scene pointer handler", target, call);
}

/// Identity of two handles' live targets: a destroyed target is no target, so a freed object's address that a
/// new object reuses is never taken for the old one.
bool Same(const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
    // Two empty targets compare equal, so going from nothing to nothing, or from a destroyed
    // object to nothing, counts as no change.
    return a.Get() == b.Get();
}

bool Finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

} // namespace

ScenePointerDispatcher::ScenePointerDispatcher(World& world) : world_(world) {
    world_.SetService<ScenePointerDispatcher>(this);
    // The hook captures this, so it must be removed before the object goes away; the destructor
    // does that first.
    hook_ = world_.AddFrameHook(FramePhase::PointerUi, [this] { Frame(); });
}

ScenePointerDispatcher::~ScenePointerDispatcher() {
    world_.RemoveFrameHook(hook_);
    // Clears the service only if it still points here, so another dispatcher registered since then
    // keeps its place.
    if (world_.GetService<ScenePointerDispatcher>() == this) world_.SetService<ScenePointerDispatcher>(nullptr);
}

std::optional<RaycastHit> ScenePointerDispatcher::Raycast(Vector2 inputPoint) const {
    const Camera* camera = Camera::Main(world_);
    if (!camera) return std::nullopt;
    return RaycastThroughCamera(*camera, inputPoint);
}

bool ScenePointerDispatcher::UiAt(Vector2 inputPoint) const {
    const PointerDispatcher* ui = world_.GetService<PointerDispatcher>();
    return ui && ui->HitTest(InputToScreenPoint(inputPoint, ScreenSize(world_).y)) != nullptr;
}

bool ScenePointerDispatcher::PointerOverUi(int pointerId) const {
    const Input* input = world_.GetService<Input>();
    if (!input) return false;
    if (pointerId == MOUSE_POINTER) return input->MousePresent() && UiAt(input->MousePosition());
    // The same finger may be listed twice in a frame (lifted, then down again): its latest touch counts.
    for (int i = input->TouchCount() - 1; i >= 0; --i)
        if (const Touch t = input->GetTouch(i); t.fingerId == pointerId) return UiAt(t.position);
    return false;
}

SceneObject* ScenePointerDispatcher::ObjectUnder(int pointerId) const {
    // Reads the stored hover and casts no new ray, so the answer is as old as the pointer's last
    // HoverAt.
    for (const Hover& h : hovers_)
        if (h.pointerId == pointerId) return h.object.Get();
    return nullptr;
}

ScenePointerDispatcher::Sample ScenePointerDispatcher::SampleAt(Vector2 inputPoint) const {
    Sample s;
    s.position = InputToScreenPoint(inputPoint, ScreenSize(world_).y);
    s.overUi = UiAt(inputPoint);
    // Over the UI the object and collider stay empty. The handler lookups then start from null,
    // which is how a press on a widget ends up with no scene handlers.
    if (s.overUi) return s;
    if (const std::optional<RaycastHit> hit = Raycast(inputPoint)) {
        s.object = Ref<SceneObject>(hit->object());
        s.collider = Ref<Collider>(hit->collider);
        s.point = hit->point;
        s.normal = hit->normal;
    }
    return s;
}

ScenePointerData ScenePointerDispatcher::Data(const Sample& s, int pointerId, int button, Vector2 pressPosition) const {
    ScenePointerData d;
    d.pointerId = pointerId;
    d.button = button;
    d.position = s.position;
    d.pressPosition = pressPosition;
    d.collider = s.collider.Get();
    d.object = s.object.Get();
    // Handlers may have run since the sample was taken. If one destroyed the collider, its handle
    // gives null here and the point and normal stay at their defaults rather than describe a hit
    // that is gone.
    if (d.collider) {
        d.worldPosition = s.point;
        d.worldNormal = s.normal;
    }
    return d;
}

void ScenePointerDispatcher::Frame() {
    const Input* input = world_.GetService<Input>();
    if (!input) return;
    const std::vector<PointerEvent>& events = input->PointerEvents();
    for (std::size_t i = 0; i < events.size(); ++i)
        Dispatch(events[i]);

    if (input->MousePresent()) HoverAt(MOUSE_POINTER, input->MousePosition());
    for (int i = 0; i < input->TouchCount(); ++i)
        if (const Touch t = input->GetTouch(i); !Finished(t.phase)) HoverAt(t.fingerId, t.position);
    // A finger that is no longer down hovers nothing (its up ended its hover already, unless the events of its
    // frame came before this dispatcher was made).
    for (std::size_t i = hovers_.size(); i-- > 0;) {
        const int id = hovers_[i].pointerId;
        if (id == MOUSE_POINTER) continue;
        bool down = false;
        // One unfinished touch is enough: a finger listed as Ended and then as Began in the same
        // frame counts as down and keeps its hover.
        for (int t = 0; t < input->TouchCount(); ++t)
            down = down || (input->GetTouch(t).fingerId == id && !Finished(input->GetTouch(t).phase));
        if (!down) EndHover(id, {});
    }
}

void ScenePointerDispatcher::Dispatch(const PointerEvent& e) {
    switch (e.kind) {
    case PointerKind::Down:
        Down(e.pointerId, e.button, e.position);
        break;
    case PointerKind::Up:
        Release(e.pointerId, e.button, e.position, false);
        break;
    case PointerKind::Cancel:
        Release(e.pointerId, e.button, e.position, true);
        break;
    // Nothing to do here: Down and Release hover at their own positions, and the pass after the
    // events hovers at the current one.
    case PointerKind::Move:
        break;
    }
}

ScenePointerDispatcher::Sample ScenePointerDispatcher::HoverAt(int pointerId, Vector2 inputPoint) {
    Sample s = SampleAt(inputPoint);
    auto it = std::find_if(hovers_.begin(), hovers_.end(), [&](const Hover& h) { return h.pointerId == pointerId; });
    if (it == hovers_.end()) it = hovers_.insert(hovers_.end(), Hover{pointerId, {}, {}, {}});
    const Ref<SceneObject> enter = Nearest<IScenePointerEnterHandler>(s.object.Get());
    const Ref<SceneObject> exit = Nearest<IScenePointerExitHandler>(s.object.Get());
    // Enter and exit targets are compared separately. Say P handles both and its child A handles
    // only enter: moving from P to A sends A an enter, but P hears no exit because it is still the
    // nearest exit handler.
    const Ref<SceneObject> oldEnter = it->enter;
    const Ref<SceneObject> oldExit = it->exit;
    // The new hover is in place before anyone hears of it, so a handler that asks sees where the pointer is.
    it->object = s.object;
    it->enter = enter;
    it->exit = exit;
    const ScenePointerData data = Data(s, pointerId, 0, s.position);
    // The old handles were copied above because the entry is already overwritten; from here on the
    // iterator is not used, as handlers run.
    if (!Same(oldExit, exit))
        Deliver<IScenePointerExitHandler>(world_, oldExit,
                                          [&data](IScenePointerExitHandler& h) { h.OnScenePointerExit(data); });
    if (!Same(oldEnter, enter))
        Deliver<IScenePointerEnterHandler>(world_, enter,
                                           [&data](IScenePointerEnterHandler& h) { h.OnScenePointerEnter(data); });
    return s;
}

void ScenePointerDispatcher::EndHover(int pointerId, Vector2 inputPoint) {
    const auto it =
        std::find_if(hovers_.begin(), hovers_.end(), [&](const Hover& h) { return h.pointerId == pointerId; });
    if (it == hovers_.end()) return;
    const Ref<SceneObject> exit = it->exit;
    // Erased before the exit call, so a handler asking ObjectUnder for this pointer already gets
    // null. The sample below gets a position only, so the exit reports no object or collider.
    hovers_.erase(it);
    Sample s;
    s.position = InputToScreenPoint(inputPoint, ScreenSize(world_).y);
    const ScenePointerData data = Data(s, pointerId, 0, s.position);
    Deliver<IScenePointerExitHandler>(world_, exit,
                                      [&data](IScenePointerExitHandler& h) { h.OnScenePointerExit(data); });
}

void ScenePointerDispatcher::Down(int pointerId, int button, Vector2 inputPoint) {
    // Input never sends a second down without an up; should one come, the old press ends first.
    if (std::any_of(presses_.begin(), presses_.end(),
                    [&](const Press& p) { return p.pointerId == pointerId && p.button == button; }))
        Release(pointerId, button, inputPoint, true);
    // Hovering first means that enter and exit calls come before the down call, and that the press
    // is built from the same sample.
    const Sample s = HoverAt(pointerId, inputPoint);
    SceneObject* hit = s.object.Get(); // an enter handler may have destroyed it
    Press press;
    press.pointerId = pointerId;
    press.button = button;
    press.pressPosition = s.position;
    // The up and click targets are fixed now, at the press, whereas the pointer may be elsewhere
    // by the time it is released.
    press.up = Nearest<IScenePointerUpHandler>(hit);
    press.click = Nearest<IScenePointerClickHandler>(hit);
    const Ref<SceneObject> down = Nearest<IScenePointerDownHandler>(hit);
    presses_.push_back(press);
    const ScenePointerData data = Data(s, pointerId, button, s.position);
    Deliver<IScenePointerDownHandler>(world_, down,
                                      [&data](IScenePointerDownHandler& h) { h.OnScenePointerDown(data); });
}

void ScenePointerDispatcher::Release(int pointerId, int button, Vector2 inputPoint, bool cancelled) {
    const auto it = std::find_if(presses_.begin(), presses_.end(),
                                 [&](const Press& p) { return p.pointerId == pointerId && p.button == button; });
    // Without a recorded press nobody hears an up. A finger's leftover hover is then ended by the
    // sweep at the end of Frame.
    if (it == presses_.end()) return;
    // Copied because the erase invalidates the iterator; the press is off the list before any
    // handler runs.
    const Press press = *it;
    presses_.erase(it);
    const Sample s = HoverAt(pointerId, inputPoint);
    const ScenePointerData data = Data(s, pointerId, button, press.pressPosition);
    Deliver<IScenePointerUpHandler>(world_, press.up, [&data](IScenePointerUpHandler& h) { h.OnScenePointerUp(data); });
    // The check on press.click matters because Same treats two empty targets as equal. Example: a
    // press on child A whose click handler is parent P, released on sibling B that has none of its
    // own, finds P at both ends and clicks it.
    if (!cancelled && press.click) {
        const Ref<SceneObject> clickAtUp = Nearest<IScenePointerClickHandler>(s.object.Get());
        if (Same(clickAtUp, press.click))
            Deliver<IScenePointerClickHandler>(world_, press.click,
                                               [&data](IScenePointerClickHandler& h) { h.OnScenePointerClick(data); });
    }
    // A finger has no position once lifted, so its hover ends after the up and click calls; the
    // mouse keeps hovering.
    if (pointerId != MOUSE_POINTER) EndHover(pointerId, inputPoint);
}

} // namespace eng
