#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace eng {

/// Put on a camera's object: while that camera is shown, the renderer covers its view with `color` outside a
/// circle centred on the view and draws a crosshair through the centre, before the UI.
class ScopeOverlay : public Behavior {
public:
    float radius = 0.45f;       ///< of the circle, as a fraction of the screen height
    Color color = Color::black; ///< of the mask and the crosshair; alpha blends them over the view
    float lineWidth = 0.003f;   ///< of the crosshair lines, as a fraction of the screen height

    template <class V> void Fields(V& v) {
        v("radius", radius);
        v("color", color);
        v("lineWidth", lineWidth);
    }
};

} // namespace eng
