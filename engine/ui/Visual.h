#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Base of what a canvas draws (Image, Text). Pointers hit only these: an active, enabled visual with
/// `raycastTarget` on, over its object's UiRect. A Button or Slider therefore takes pointers through a visual on
/// its own object or a descendant.
class Visual : public Behavior {
public:
    bool raycastTarget = true; ///< whether pointers hit it (and stop at it)

    template <class V> void Fields(V& v) { v("raycastTarget", raycastTarget); }

protected:
    Visual() = default; // a base only: never placed on its own
};

} // namespace eng
