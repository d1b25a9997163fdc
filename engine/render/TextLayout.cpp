/*
 * Turns UTF-8 text into glyph positions in two stages. The text is decoded, cut at newlines and
 * wrapped into lines with measured widths; then the block of lines is placed in the rectangle and
 * a pen walks each line to emit one glyph per code point. Both stages add advance and kerning in
 * the same way, so the measured widths match where the glyphs land.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/Utf8.h"

namespace eng {

namespace {

struct Line {
    std::u32string text;
    float width = 0.0f; // trailing spaces left out
};

class Measure {
public:
    Measure(const Font& font, float px) : font_(font), px_(px) {}
    /// The pen's advance over `c` after `previous` (0 at a line start).
    float Step(char32_t previous, char32_t c) const {
        return font_.Advance(c, px_) + (previous ? font_.Kerning(previous, c, px_) : 0.0f);
    }
    // "ab  " measures the same as "ab" and a string of spaces measures 0, so trailing spaces do
    // not shift centred or right-aligned text.
    float Width(std::u32string_view s) const {
        std::size_t end = s.size();
        while (end > 0 && s[end - 1] == U' ')
            --end;
        float w = 0.0f;
        for (std::size_t i = 0; i < end; ++i)
            w += Step(i ? s[i - 1] : 0, s[i]);
        return w;
    }

private:
    const Font& font_;
    float px_;
};

// Appends at least one line: an empty paragraph gives an empty line, and a width of zero or less
// turns wrapping off.
void Wrap(const Measure& m, std::u32string_view paragraph, float maxWidth, std::vector<Line>& out) {
    if (paragraph.empty() || maxWidth <= 0.0f) {
        out.push_back({std::u32string(paragraph), m.Width(paragraph)});
        return;
    }
    std::size_t start = 0;
    while (start < paragraph.size()) {
        float w = 0.0f;
        std::size_t i = start;
        std::size_t lastSpace = std::u32string_view::npos;
        for (; i < paragraph.size(); ++i) {
            const char32_t c = paragraph[i];
            const float step = m.Step(i > start ? paragraph[i - 1] : 0, c);
            // A space never causes a break, so spaces may run past the edge. With no space since
            // the line's start, the word has nowhere to break and goes on.
            if (c != U' ' && i > start && w + step > maxWidth && lastSpace != std::u32string_view::npos) break;
            if (c == U' ') lastSpace = i;
            w += step;
        }
        std::size_t end = i;
        std::size_t next = i;
        if (i < paragraph.size()) { // broke before a word: end the line at the last space, drop the spaces
            // With glyphs 10 wide and a limit of 40, "aa bbb" stops at i = 4, the second b; the
            // line ends at 2 and the next starts at 3, so the word is measured again from its
            // first letter. The next start is always past lastSpace, so the outer loop advances.
            end = lastSpace;
            while (end > start && paragraph[end - 1] == U' ')
                --end;
            next = lastSpace;
            while (next < paragraph.size() && paragraph[next] == U' ')
                ++next;
        }
        const std::u32string_view line = paragraph.substr(start, end - start);
        out.push_back({std::u32string(line), m.Width(line)});
        start = next;
    }
}

} // namespace

TextLayout LayoutText(const Font& font, std::string_view text, float pixelSize, const Rect& rect,
                      TextAlignment alignment) {
    const Measure m(font, pixelSize);
    const std::u32string all = DecodeUtf8(text);
    std::vector<Line> lines;
    std::size_t start = 0;
    // Runs at least once, so lines is never empty and lines[0] below is valid; "a\n" gives two
    // lines, the second empty.
    for (;;) {
        const std::size_t nl = all.find(U'\n', start);
        const std::u32string_view paragraph =
            std::u32string_view(all).substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        Wrap(m, paragraph, rect.xMax() - rect.xMin(), lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    // The alignment's value is read as row * 3 + column: 5 is middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3; // 0 left, 1 centre, 2 right
    const int row = a / 3;    // 0 upper, 1 middle, 2 lower
    const Font::VerticalMetrics vm = font.Metrics(pixelSize);
    const float lineHeight = vm.LineHeight();
    // With ascent 8, descent -2 and line height 12, three lines take 10 + 24 = 34; centred in 0 to
    // 100, their top is at 67.
    const float blockHeight = vm.ascent - vm.descent + lineHeight * static_cast<float>(lines.size() - 1);
    float top = rect.yMax();
    if (row == 1) top = (rect.yMin() + rect.yMax() + blockHeight) * 0.5f;
    if (row == 2) top = rect.yMin() + blockHeight;

    const auto lineX = [&](const Line& line) {
        if (column == 1) return (rect.xMin() + rect.xMax() - line.width) * 0.5f;
        if (column == 2) return rect.xMax() - line.width;
        return rect.xMin();
    };

    TextLayout out;
    out.lineCount = static_cast<int>(lines.size());
    float left = lineX(lines[0]);
    float right = left + lines[0].width;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = lineX(line);
        left = x < left ? x : left;
        right = x + line.width > right ? x + line.width : right;
        const float baseline = top - vm.ascent - lineHeight * static_cast<float>(l);
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            if (i) x += font.Kerning(line.text[i - 1], line.text[i], pixelSize);
            out.glyphs.push_back({line.text[i], x, baseline});
            x += font.Advance(line.text[i], pixelSize);
        }
    }
    out.bounds = Rect::MinMaxRect(left, top - blockHeight, right, top);
    return out;
}

} // namespace eng
