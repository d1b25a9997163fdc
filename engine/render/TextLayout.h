#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace eng {

class Font;

/// A glyph's pen position: screen pixels, bottom-left origin, on its line's baseline.
struct PlacedGlyph {
    char32_t codepoint = 0;
    float x = 0.0f;
    float baseline = 0.0f;
};

/// Text laid out in a rectangle.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs; ///< blanks included, line breaks not
    int lineCount = 0;
    /// The lines' advance boxes together: from the first line's ascent to the last one's descent, across the widest
    /// line (trailing spaces left out). Empty text gives an empty rect at the aligned position.
    Rect bounds;
};

/// Lays out UTF-8 `text` at `pixelSize` (pixels per em) inside `rect` (pixels, bottom-left origin): lines break at
/// '\n' and, when a word would cross the right edge, at the last space before it (a word longer than the rect keeps
/// its line and overflows). Lines are aligned horizontally and the block vertically by `alignment`; text taller than
/// the rect overflows it on both sides when centred.
TextLayout LayoutText(const Font& font, std::string_view text, float pixelSize, const Rect& rect,
                      TextAlignment alignment);

} // namespace eng
