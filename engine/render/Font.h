#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A TrueType font read with stb_truetype. Sizes are pixels per em; lengths come back in pixels, y up from the
/// baseline.
class Font {
public:
    /// Lines of text at one size.
    struct VerticalMetrics {
        float ascent = 0.0f;  ///< top of the tallest glyphs above the baseline
        float descent = 0.0f; ///< bottom of the lowest glyphs, negative below the baseline
        float lineGap = 0.0f; ///< extra space between one line's descent and the next one's ascent
        float LineHeight() const { return ascent - descent + lineGap; }
    };
    /// One glyph drawn in coverage values (0 to 255), its top row first.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0; ///< pixels from the pen to the bitmap's left column
        int top = 0;  ///< pixels from the baseline up to the bitmap's top row
        std::vector<std::uint8_t> pixels;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a .ttf file; null with the reason in `error` when it cannot be read or is not a font.
    [[nodiscard]] static std::unique_ptr<Font> Load(const std::string& path, std::string& error);

    VerticalMetrics Metrics(float pixelSize) const;
    /// Whether the font draws `codepoint` with a glyph of its own (the others show the font's missing-glyph box).
    bool HasGlyph(char32_t codepoint) const;
    /// How far the pen moves after `codepoint`.
    float Advance(char32_t codepoint, float pixelSize) const;
    /// The adjustment between two neighbouring glyphs (usually 0 or negative).
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    /// Rasterises a glyph; empty (0 x 0) for blanks such as the space.
    Bitmap Rasterize(char32_t codepoint, float pixelSize) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
