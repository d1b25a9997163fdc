#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

#include <cstdint>

namespace eng {

/// The root of a screen-space UI hierarchy: its object covers the whole screen and its descendants lay out
/// inside it (see UiRect). Canvases draw and take pointers in ascending `sortOrder`, equal orders in hierarchy
/// order, so the last one is on top. A Canvas below another canvas's object has no effect of its own.
class Canvas : public Behavior {
public:
    std::int32_t sortOrder = 0;
    /// The screen size the layout was made for, in canvas units; 0 for none (one canvas unit is one pixel).
    float referenceWidth = 0.0f;
    float referenceHeight = 0.0f;
    /// How much the height decides the scale when both reference sizes are given: 0 width only, 1 height only.
    float matchWidthOrHeight = 1.0f;

    template <class V> void Fields(V& v) {
        v("sortOrder", sortOrder);
        v("referenceWidth", referenceWidth);
        v("referenceHeight", referenceHeight);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    /// Pixels per canvas unit: screen height / referenceHeight when only that is given (likewise for the width
    /// alone); with both, the two ratios blended geometrically by matchWidthOrHeight; 1 with neither.
    float ScaleFactor() const;
    /// The whole screen in pixels, bottom-left origin.
    Rect ScreenRect() const;
};

} // namespace eng
