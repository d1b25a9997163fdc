#pragma once

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace eng {

/// One pointer event that took effect this frame, for the UI's pointer dispatch.
struct PointerEvent {
    PointerKind kind = PointerKind::Move;
    int pointerId = MOUSE_POINTER; ///< MOUSE_POINTER, or a finger id (>= 0)
    int button = 0;                ///< mouse button of a Down or Up; 0 for moves and touches
    Vector2 position;              ///< pixels, top-left origin
};

} // namespace eng
