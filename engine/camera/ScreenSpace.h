#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace eng {

class World;

// Cameras and the UI measure the screen in pixels with the origin at the BOTTOM-LEFT corner and y growing
// upwards, as game code expects. The input layer reports pixels with the origin at the TOP-LEFT corner and y
// growing downwards; the helpers below convert between the two.

/// The screen's size in pixels from the World's Screen service; 1280 x 720 when there is none.
Vector2 ScreenSize(const World& world);

/// A point in input pixels (top-left origin, y down) as screen pixels (bottom-left origin, y up).
constexpr Vector2 InputToScreenPoint(Vector2 inputPoint, float screenHeight) {
    return {inputPoint.x, screenHeight - inputPoint.y};
}
/// A point in screen pixels (bottom-left origin) as input pixels (top-left origin). The inverse of the above.
constexpr Vector2 ScreenToInputPoint(Vector2 screenPoint, float screenHeight) {
    return {screenPoint.x, screenHeight - screenPoint.y};
}
/// A rectangle in screen pixels as input pixels: (x, y) becomes the top-left corner, the height grows downwards.
constexpr Rect ScreenToInputRect(const Rect& screenRect, float screenHeight) {
    return {screenRect.xMin(), screenHeight - screenRect.yMax(), screenRect.xMax() - screenRect.xMin(),
            screenRect.yMax() - screenRect.yMin()};
}

} // namespace eng
