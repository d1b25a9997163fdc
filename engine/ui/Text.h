#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/ui/Visual.h"

#include <cstdint>
#include <string>

namespace eng {

/// Where a Text's lines sit inside its rect.
enum class TextAlignment : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A label drawn inside its UiRect.
class Text : public Visual {
public:
    std::string text;
    std::int32_t fontSize = 14; ///< canvas units
    Color color = Color::black;
    TextAlignment alignment = TextAlignment::UpperLeft;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("fontSize", fontSize);
        v("color", color);
        v("alignment", alignment);
    }
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::TextAlignment>();
