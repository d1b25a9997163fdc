/*
 * Packs rasterized glyphs into one square image of a byte per texel, left to right along shelves
 * stacked by rising row. Get answers from its cache, or else rasterizes, places and caches the
 * glyph and widens the range of dirty rows. When there is no room it returns nothing, and Reset is
 * what frees space. Reset also forgets all cached positions, so entries handed out before it no
 * longer match the pixels.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
constexpr int PADDING = 1;    // texels between glyphs, so linear filtering never picks up a neighbour
constexpr int SOLID_SIZE = 3; // the opaque block at the origin
} // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {
    Reset();
}

void GlyphAtlas::Reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    for (int y = 0; y < SOLID_SIZE; ++y)
        std::memset(&pixels_[static_cast<std::size_t>(y) * size_], 255, SOLID_SIZE);
    // The first shelf shares its rows with the solid block: glyphs start at x = 3 + 1 = 4, and the
    // shelf is already 3 rows high.
    shelfX_ = SOLID_SIZE + PADDING;
    shelfY_ = 0;
    shelfHeight_ = SOLID_SIZE;
    MarkDirty(0, size_);
}

void GlyphAtlas::MarkDirty(int first, int last) {
    // Equal bounds mean nothing is dirty. Otherwise one range grows to span both, gap included:
    // rows 0 to 3 and 10 to 14 become 0 to 14, the end being exclusive.
    if (dirtyFirst_ == dirtyLast_) {
        dirtyFirst_ = first;
        dirtyLast_ = last;
        return;
    }
    dirtyFirst_ = first < dirtyFirst_ ? first : dirtyFirst_;
    dirtyLast_ = last > dirtyLast_ ? last : dirtyLast_;
}

std::optional<GlyphAtlas::Entry> GlyphAtlas::Get(const Font& font, char32_t codepoint, int pixelSize) {
    // The size fills the low 16 bits and the codepoint sits above them: U+0041 at 16 pixels gives
    // 0x410010.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint16_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const Font::Bitmap bitmap = font.Rasterize(codepoint, static_cast<float>(pixelSize));
    Entry e;
    e.width = bitmap.width;
    e.height = bitmap.height;
    e.left = bitmap.left;
    e.top = bitmap.top;
    // A glyph without width takes no room and dirties nothing, but is still cached below, so it is
    // not rasterized again.
    if (e.width > 0) {
        // Tested before the shelf moves, so a glyph too big for the whole image leaves the packing
        // state as it was.
        if (e.width + PADDING > size_ || e.height + PADDING > size_) return std::nullopt;
        // In an image 64 wide, a glyph 10 wide at x = 60 would end at 70, so it opens a new shelf,
        // one padding row below the tallest glyph of the current one.
        if (shelfX_ + e.width > size_) { // next shelf
            shelfY_ += shelfHeight_ + PADDING;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        // Out of rows: nothing is cached, so a later Get for this glyph rasterizes and tries
        // again.
        if (shelfY_ + e.height > size_) return std::nullopt;
        e.x = shelfX_;
        e.y = shelfY_;
        for (int row = 0; row < e.height; ++row)
            std::memcpy(&pixels_[static_cast<std::size_t>(e.y + row) * size_ + e.x],
                        &bitmap.pixels[static_cast<std::size_t>(row) * e.width], static_cast<std::size_t>(e.width));
        shelfX_ += e.width + PADDING;
        shelfHeight_ = e.height > shelfHeight_ ? e.height : shelfHeight_;
        MarkDirty(e.y, e.y + e.height);
    }
    glyphs_.emplace(key, e);
    return e;
}

} // namespace eng
