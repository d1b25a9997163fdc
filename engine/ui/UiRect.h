#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace eng {

/// Where a UI object sits inside its parent's rect. Every object of a UI hierarchy has one; the Transform's pose
/// plays no part in the layout.
///
/// The anchors pick a box inside the parent's rect (fractions 0..1, bottom-left origin); the rect is that box
/// grown by `sizeDelta`, and its `pivot` point lies `anchoredPosition` away from the same fraction of the anchor
/// box. Sizes and offsets are canvas units: multiplied by the canvas's scale factor to give pixels. The root
/// canvas's own object covers the whole screen. Screen rects are pixels with a BOTTOM-LEFT origin, y up, as
/// everywhere in the UI; ScreenToInputRect converts one for the input layer's top-left pixels.
class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};     ///< parent fractions of the anchor box's bottom-left corner
    Vector2 anchorMax{0.5f, 0.5f};     ///< parent fractions of its top-right corner
    Vector2 pivot{0.5f, 0.5f};         ///< the rect's own reference point, fractions of its size
    Vector2 sizeDelta{100.0f, 100.0f}; ///< canvas units added to the anchor box's size
    Vector2 anchoredPosition;          ///< canvas units from the anchor reference point to the pivot

    template <class V> void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
        v("anchoredPosition", anchoredPosition);
    }

    /// This rect inside `parent` (pixels), with `scale` pixels per canvas unit.
    Rect Resolve(const Rect& parent, float scale) const;
    /// This rect on the screen in pixels (bottom-left origin), resolved through its parents up to the outermost
    /// Canvas; without a canvas above it, the screen at scale 1 stands in for it.
    Rect ScreenRect() const;
};

} // namespace eng
