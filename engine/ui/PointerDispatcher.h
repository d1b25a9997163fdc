#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/WidgetInfo.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class Input;
class SceneObject;
class World;

/// Turns the frame's pointer events into UI events. In FramePhase::PointerUi (after the updates and routines, so
/// what a press sets is read by the next frame's updates) it takes Input::PointerEvents() in order and, for each
/// pointer on its own (the mouse's left button, every finger):
/// - down: hit-tests the topmost raycast target (see HitTest) and delivers OnPointerDown; the press remembers the
///   nearest handler of every kind from that object up;
/// - move while pressed: the first movement delivers OnBeginDrag, every movement OnDrag;
/// - up: OnPointerUp to the press's up handler, then OnPointerClick when the nearest click handler at the up
///   position is the press's one, then OnEndDrag if it dragged; a cancel does the same without the click.
/// Every event of a pointer also tracks what it is over: when the nearest enter handler at its position changes,
/// the one it was over hears OnPointerExit and the new one OnPointerEnter; a finger that lifts leaves what it was
/// over (the mouse stays).
/// A handler that throws is logged with its object's name and ends only that call.
///
/// Made beside the World after Input and destroyed before both; it registers itself as the World's
/// PointerDispatcher service and installs Input's widget locator (see Locate), removing it again when destroyed.
class PointerDispatcher {
public:
    explicit PointerDispatcher(World& world);
    ~PointerDispatcher();
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    /// The topmost object under `screenPoint` (pixels, bottom-left origin) that carries an active, enabled Visual
    /// with raycastTarget on, in UiDrawOrder (the last drawn wins); rect edges count as inside. Null if none.
    SceneObject* HitTest(Vector2 screenPoint) const;

    /// The UI object of that name for input scripts: the topmost drawn one with that name. Its rect is in the
    /// input layer's top-left pixels; a slider adds its range, value and direction, its minValue being the value
    /// at the left or bottom end (so the two are swapped for a reversed slider); a Joystick adds its radius.
    std::optional<WidgetInfo> Locate(std::string_view name) const;

    /// The object pointer `pointerId` pressed and still holds; null when it is up or pressed nothing.
    SceneObject* Pressed(int pointerId) const;

private:
    struct Press {
        int pointerId = MOUSE_POINTER;
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging = false;
        Ref<SceneObject> pressed;
        Ref<SceneObject> up, click, beginDrag, drag, endDrag; // nearest handler of each kind at the press
    };

    /// What one pointer is over: the nearest enter and exit handlers at its last position.
    struct Hover {
        int pointerId = MOUSE_POINTER;
        Ref<SceneObject> enter, exit;
    };

    void Frame();
    void Dispatch(const PointerEvent& e);
    /// Moves pointer `pointerId`'s hover to what is at `position` (nothing, with `leave`).
    void UpdateHover(int pointerId, Vector2 position, bool leave);
    void Down(int pointerId, Vector2 position);
    void Move(Press& press, Vector2 position);
    void Release(int pointerId, Vector2 position, bool cancelled);
    Press* Find(int pointerId);
    PointerEventData Data(const Press& press, Vector2 position) const;
    void InstallLocator();

    World& world_;
    int hook_ = 0;
    Input* locatorOwner_ = nullptr;
    std::vector<Press> presses_;
    std::vector<Hover> hovers_;
};

} // namespace eng
