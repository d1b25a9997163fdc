#include "engine/ui/Canvas.h"

#include "engine/camera/ScreenSpace.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace eng {

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize(GetWorld());
    const bool byWidth = referenceWidth > 0.0f;
    const bool byHeight = referenceHeight > 0.0f;
    if (!byWidth && !byHeight) return 1.0f;
    if (!byWidth) return screen.y / referenceHeight;
    if (!byHeight) return screen.x / referenceWidth;
    // Geometric, so a screen twice as wide and half as high keeps the scale at a match of 0.5.
    const float m = math::Clamp01(matchWidthOrHeight);
    return std::pow(screen.x / referenceWidth, 1.0f - m) * std::pow(screen.y / referenceHeight, m);
}

Rect Canvas::ScreenRect() const {
    const Vector2 screen = ScreenSize(GetWorld());
    return {0.0f, 0.0f, screen.x, screen.y};
}

} // namespace eng
