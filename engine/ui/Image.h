#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Visual.h"

#include <string>

namespace eng {

/// A rectangle filling its UiRect, tinted by `color`, showing `sprite` when one is named.
class Image : public Visual {
public:
    Color color = Color::white;
    std::string sprite; ///< resource path of the picture; empty for a plain rectangle

    template <class V> void Fields(V& v) {
        v("color", color);
        v("sprite", sprite);
    }
};

} // namespace eng
