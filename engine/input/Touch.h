#pragma once

#include "engine/math/Vector2.h"

namespace eng {

/// Where a touch is in its life during the current frame.
enum class TouchPhase {
    Began,      ///< the finger went down this frame (it may also have moved since)
    Moved,      ///< it moved this frame
    Stationary, ///< it is down and did not move this frame
    Ended,      ///< it was lifted this frame; gone next frame
    Canceled    ///< the system took it away this frame; gone next frame
};

/// One finger on the screen, as seen during the current frame.
struct Touch {
    int fingerId = -1;     ///< stable from Began to Ended or Canceled
    Vector2 position;      ///< pixels, top-left origin
    Vector2 deltaPosition; ///< position now minus position at the start of the frame (since the down when it began)
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace eng
