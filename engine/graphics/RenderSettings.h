#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace eng {

/// Scene-wide look: the ambient light every lit surface receives and the colour behind everything. The renderer
/// uses the first active, enabled one; without one the defaults below apply.
class RenderSettings : public Behavior {
public:
    static constexpr Color DEFAULT_AMBIENT{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr Color DEFAULT_BACKGROUND{0.19f, 0.3f, 0.47f, 1.0f};

    Color ambientColor = DEFAULT_AMBIENT;       ///< added to the light on lit surfaces (alpha unused)
    Color backgroundColor = DEFAULT_BACKGROUND; ///< where no shape is drawn (alpha unused)

    template <class V> void Fields(V& v) {
        v("ambientColor", ambientColor);
        v("backgroundColor", backgroundColor);
    }
};

} // namespace eng
