#pragma once

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace eng {

class SceneObject;

/// What a pointer handler is told. Positions are screen pixels with the BOTTOM-LEFT origin, like UiRect.
struct PointerEventData {
    int pointerId = MOUSE_POINTER;  ///< MOUSE_POINTER, or a finger id (>= 0)
    Vector2 position;               ///< where the pointer is now
    Vector2 pressPosition;          ///< where it went down
    Vector2 delta;                  ///< movement since this pointer's previous event
    SceneObject* pressed = nullptr; ///< the object that took the press (down handler, else click handler); may be null
};

// A component implementing one of these on the object a pointer hits, or on its nearest ancestor that has one,
// receives that kind of event from the PointerDispatcher. Behaviours receive them only while active and enabled.

/// A pointer came over it: the nearest enter handler under the pointer became this object.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

/// The pointer that was over it left: the nearest exit handler under the pointer is another one now (or none),
/// or the finger lifted.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

/// A pointer went down over it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// The pointer that went down over it went up (anywhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// A pointer went down and up over it: the nearest click handler was the same at both ends.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// The pointer that went down over it first moved.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// The pointer that went down over it moved (each move, the first one included).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// The pointer that dragged it went up or was cancelled.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

} // namespace eng
