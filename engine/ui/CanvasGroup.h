#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Fades a UI object and everything below it: what it and its descendants draw is multiplied by `alpha`
/// (groups inside groups multiply). Pointers are not affected.
class CanvasGroup : public Behavior {
public:
    /// 0 invisible to 1 as drawn; used clamped to [0, 1].
    float alpha = 1.0f;

    template <class V> void Fields(V& v) { v("alpha", alpha); }
};

} // namespace eng
