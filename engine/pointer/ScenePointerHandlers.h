#pragma once

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class SceneObject;

/// What a scene pointer handler is told. Positions are screen pixels with the BOTTOM-LEFT origin, as in
/// PointerEventData. Pointers are valid during the call only.
struct ScenePointerData {
    int pointerId = MOUSE_POINTER; ///< MOUSE_POINTER, or a finger id (>= 0)
    int button = 0;                ///< the mouse button of a down, up or click (0 left, 1 right, 2 middle); 0 else
    Vector2 position;              ///< where the pointer is now
    Vector2 pressPosition;         ///< where the press went down (down, up, click); `position` for enter and exit
    /// What the pointer's ray hits now: the collider and its object, null when nothing is hit (empty space, a UI
    /// widget in the way, no main camera). For an exit or an up this is where the pointer went, not the object
    /// that hears.
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vector3 worldPosition; ///< where the ray entered `collider`; zero without a hit
    Vector3 worldNormal;   ///< the collider's outward normal there; zero without a hit
};

// A component implementing one of these on the object whose collider a pointer's ray hits, or on its nearest
// ancestor that has one, receives that kind of event from the ScenePointerDispatcher. Behaviours receive them only
// while active and enabled.

/// A pointer came over it: the nearest enter handler under the pointer became this object.
class IScenePointerEnterHandler {
public:
    virtual ~IScenePointerEnterHandler() = default;
    virtual void OnScenePointerEnter(const ScenePointerData& data) = 0;
};

/// A pointer left it: the nearest exit handler under the pointer is no longer this object.
class IScenePointerExitHandler {
public:
    virtual ~IScenePointerExitHandler() = default;
    virtual void OnScenePointerExit(const ScenePointerData& data) = 0;
};

/// A mouse button or a finger went down over it.
class IScenePointerDownHandler {
public:
    virtual ~IScenePointerDownHandler() = default;
    virtual void OnScenePointerDown(const ScenePointerData& data) = 0;
};

/// The button or finger that went down over it went up (anywhere, over the UI too).
class IScenePointerUpHandler {
public:
    virtual ~IScenePointerUpHandler() = default;
    virtual void OnScenePointerUp(const ScenePointerData& data) = 0;
};

/// A button or finger went down and up over it: the nearest click handler was this object at both ends.
class IScenePointerClickHandler {
public:
    virtual ~IScenePointerClickHandler() = default;
    virtual void OnScenePointerClick(const ScenePointerData& data) = 0;
};

} // namespace eng
