#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <optional>

namespace eng {

class SceneObject;

/// The event system's input module for the mouse and touches. It answers what lies under a pointer as the event
/// system sees it: the topmost UI widget that takes pointers (PointerDispatcher::HitTest), else the nearest hit
/// of the enabled PointerRaycasters in the loaded scenes. Pointer events themselves are delivered by the World's
/// PointerDispatcher and ScenePointerDispatcher.
class StandaloneInputModule : public Behavior {
public:
    /// Where pointer `pointerId` last was, in input pixels (top-left origin): the mouse (MOUSE_POINTER) once it
    /// has a position, a finger while it has a touch this frame (down, held, or lifted this frame). None
    /// otherwise: the pointer has no event data.
    std::optional<Vector2> PointerPosition(int pointerId) const;
    /// The object under pointer `pointerId` at that position; null without event data or over nothing.
    SceneObject* ObjectUnderPointer(int pointerId) const;
    /// The object under `inputPoint`: the UI first, then the raycasters; null over nothing.
    SceneObject* ObjectAt(Vector2 inputPoint) const;
};

} // namespace eng
