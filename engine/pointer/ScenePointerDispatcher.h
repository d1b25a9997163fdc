#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/pointer/ScenePointerHandlers.h"

#include <optional>
#include <vector>

namespace eng {

class SceneObject;
class World;

/// Turns the frame's pointers into events on scene objects: the object whose collider a ray from the main camera
/// (Camera::Main) through the pointer hits first, triggers included, on every layer but "Ignore Raycast", up to the
/// camera's far plane, while the pointer is inside the camera's viewport. The UI comes first: a pointer over a
/// UI widget that takes pointers (what PointerDispatcher::HitTest finds) reaches no scene object, so a press on
/// a button never also clicks the world behind it.
///
/// In FramePhase::PointerUi, after the updates (what an event sets is read by the next frame's updates), it takes
/// Input::PointerEvents() in order, each pointer on its own (the mouse, every finger):
/// - down (any mouse button, or a finger): the pointer hovers at the down's position (below), then OnScenePointerDown
///   goes to the nearest down handler from the hit object up; the press remembers the nearest up and click handlers;
/// - up: hover at its position, then OnScenePointerUp to the press's up handler, then OnScenePointerClick when the
///   nearest click handler at the up position is the press's one (and no UI is in the way there); a finger's
///   cancel does the same without the click. A press that went down over the UI or over nothing clicks nothing;
/// - moves only move the pointer. After the events, the mouse (once it has a position) and every finger still
///   down hover at their current positions, so objects and cameras that moved count every frame.
/// Hovering: the nearest enter handler and the nearest exit handler from the hit object up are the pointer's
/// hover; when the exit handler changes, the old one hears OnScenePointerExit, then when the enter handler changes
/// the new one hears OnScenePointerEnter. So moving between two colliders under one handling parent neither exits
/// nor enters it. A finger hovers only while down: its up (or cancel) ends with its exit.
///
/// Handlers are called through the guard (Guarded): one that throws is logged with its object's name and ends
/// only that call. Every call is decided by the hit at that moment, so handlers that move or destroy objects
/// change the next ray, never a call already being made.
///
/// Made beside the World after Input and destroyed before it; it registers itself as the World's
/// ScenePointerDispatcher service. It needs a PhysicsWorld and a main camera to hit anything, and a
/// PointerDispatcher to know the UI (without one, nothing is UI).
class ScenePointerDispatcher {
public:
    explicit ScenePointerDispatcher(World& world);
    ~ScenePointerDispatcher();
    ScenePointerDispatcher(const ScenePointerDispatcher&) = delete;
    ScenePointerDispatcher& operator=(const ScenePointerDispatcher&) = delete;

    /// The collider the main camera's ray through `inputPoint` (input pixels: top-left origin, y down) hits, as the
    /// dispatcher casts it, ignoring the UI; none without a main camera or a PhysicsWorld, or outside the camera's
    /// viewport.
    std::optional<RaycastHit> Raycast(Vector2 inputPoint) const;
    /// Whether a UI widget that takes pointers is under `inputPoint` (input pixels) now.
    bool UiAt(Vector2 inputPoint) const;
    /// Whether the pointer is over such a widget now: the mouse at its position (false until it has one), a
    /// finger at the position of its touch of this frame (false when it has none).
    bool PointerOverUi(int pointerId) const;
    /// The hit object the pointer hovered at the last pass: null over the UI or over nothing, for a finger that is
    /// up, and once the object is destroyed.
    SceneObject* ObjectUnder(int pointerId) const;

private:
    struct Sample {
        bool overUi = false;
        Vector2 position; // screen pixels, bottom-left origin
        Ref<SceneObject> object;
        Ref<Collider> collider;
        Vector3 point;
        Vector3 normal;
    };
    struct Hover {
        int pointerId = MOUSE_POINTER;
        Ref<SceneObject> object;
        Ref<SceneObject> enter, exit; // nearest handler of each kind
    };
    struct Press {
        int pointerId = MOUSE_POINTER;
        int button = 0;
        Vector2 pressPosition;
        Ref<SceneObject> up, click;
    };

    void Frame();
    void Dispatch(const PointerEvent& e);
    Sample SampleAt(Vector2 inputPoint) const;
    Sample HoverAt(int pointerId, Vector2 inputPoint);
    void EndHover(int pointerId, Vector2 inputPoint);
    void Down(int pointerId, int button, Vector2 inputPoint);
    void Release(int pointerId, int button, Vector2 inputPoint, bool cancelled);
    ScenePointerData Data(const Sample& s, int pointerId, int button, Vector2 pressPosition) const;

    World& world_;
    int hook_ = 0;
    std::vector<Hover> hovers_;
    std::vector<Press> presses_;
};

} // namespace eng
