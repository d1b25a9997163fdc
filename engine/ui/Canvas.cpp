/*
 * Works out how many pixels one canvas unit covers and which rectangle the canvas fills.
 * Screen-space modes use the screen size; world space uses the canvas's own UiRect and a scale of
 * 1.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/ScreenSpace.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiRect.h"

#include <cmath>

template <> const eng::EnumInfo& eng::EnumOf<eng::Canvas::RenderMode>() {
    static const EnumInfo info{"Canvas.RenderMode",
                               {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}};
    return info;
}

namespace eng {

float Canvas::ScaleFactor() const {
    if (WorldSpace()) return 1.0f;
    const Vector2 screen = ScreenSize(GetWorld());
    const bool byWidth = referenceWidth > 0.0f;
    const bool byHeight = referenceHeight > 0.0f;
    if (!byWidth && !byHeight) return 1.0f;
    if (!byWidth) return screen.y / referenceHeight;
    if (!byHeight) return screen.x / referenceWidth;
    // Geometric, so a screen twice as wide and half as high keeps the scale at a match of 0.5.
    const float m = math::Clamp01(matchWidthOrHeight);
    // With a width ratio of 2 and a height ratio of 1, a match of 0 gives 2, 0.5 about 1.41, and 1
    // gives 1.
    return std::pow(screen.x / referenceWidth, 1.0f - m) * std::pow(screen.y / referenceHeight, m);
}

Rect Canvas::ScreenRect() const {
    if (WorldSpace()) {
        const UiRect* own = Object().GetComponent<UiRect>();
        const Vector2 size = own ? own->sizeDelta : Vector2{100.0f, 100.0f};
        const Vector2 pivot = own ? own->pivot : Vector2{0.5f, 0.5f};
        // The pivot lies at the local origin, so 100 by 100 with a centred pivot starts at (-50,
        // -50).
        return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    const Vector2 screen = ScreenSize(GetWorld());
    return {0.0f, 0.0f, screen.x, screen.y};
}

} // namespace eng
