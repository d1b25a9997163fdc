#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace eng {

class Font;

/// Glyphs rasterised on first use into one single-channel bitmap, packed in shelves. The renderer mirrors the
/// bitmap into a texture (the rows in DirtyRows since the last upload). A small opaque block at the origin serves
/// untextured rectangles. When a glyph no longer fits, Get returns nothing; Reset empties the atlas to start over.
class GlyphAtlas {
public:
    /// Where a glyph lies in the atlas and how it sits on the pen (see Font::Bitmap).
    struct Entry {
        int x = 0, y = 0; ///< top-left texel in the atlas (row 0 is the first row uploaded)
        int width = 0, height = 0;
        int left = 0, top = 0;
    };

    explicit GlyphAtlas(int size = 1024);

    int Size() const { return size_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// The texel at the middle of the opaque block (for plain rectangles).
    int SolidTexel() const { return 1; }

    /// The glyph at an integer pixel size, rasterised now if new; nothing when the atlas is full.
    std::optional<Entry> Get(const Font& font, char32_t codepoint, int pixelSize);
    /// Forgets every glyph (the opaque block stays).
    void Reset();

    /// Rows [first, last) changed since ClearDirty; first == last when none did.
    std::pair<int, int> DirtyRows() const { return {dirtyFirst_, dirtyLast_}; }
    void ClearDirty() { dirtyFirst_ = dirtyLast_ = 0; }

private:
    void MarkDirty(int first, int last);

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Entry> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyFirst_ = 0, dirtyLast_ = 0;
};

} // namespace eng
