/*
 * Reads a whole font file into memory and answers metric, kerning and bitmap queries from it
 * through stb_truetype, whose code is compiled privately into this unit. Load builds the parser
 * state once, and the const queries then only read it. The library works in font units, so results
 * are brought to pixels with the one factor from Scale.
 */
#include "engine/render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace eng {

struct Font::Impl {
    // The parser state in info points into these bytes without copying them, so they must not be
    // resized or freed while info is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // In a font with 2048 units per em, size 16 gives 16 / 2048 = 0.0078125, so an advance of 1024
    // units becomes 8 pixels.
    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

Font::VerticalMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    const float s = impl_->Scale(pixelSize);
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(gap) * s};
}

bool Font::HasGlyph(char32_t codepoint) const {
    // Glyph index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * impl_->Scale(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    const int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(k) * impl_->Scale(pixelSize);
}

Font::Bitmap Font::Rasterize(char32_t codepoint, float pixelSize) const {
    Bitmap out;
    const float s = impl_->Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    // A glyph without an outline has an empty box, and the bitmap then keeps its zero size and no
    // pixels.
    if (x1 <= x0 || y1 <= y0) return out;
    // A box from (1, -12) to (9, 3) gives width 8, height 15, left 1 and top 12.
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0;
    out.top = -y0; // stb measures y downwards from the baseline
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), 0);
    // The stride equals the width, so rows are packed without padding.
    stbtt_MakeCodepointBitmap(&impl_->info, out.pixels.data(), out.width, out.height, out.width, s, s,
                              static_cast<int>(codepoint));
    return out;
}

} // namespace eng
