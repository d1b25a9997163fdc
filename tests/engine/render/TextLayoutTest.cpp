/*
 * Checks text layout, UTF-8 decoding and glyph packing without creating a renderer or a GL
 * context. The fixture loads the renderer's default font before each of its tests; LayoutText then
 * turns a string, a size, a rect and an alignment into placed glyphs, a line count and bounds,
 * which are compared with the rect or with the font's own metrics. The atlas test feeds the same
 * font to a small atlas until it has no room left. The decoder needs no font, so its test stands
 * outside the fixture.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using eng::Rect;
using eng::TextAlignment;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = eng::Font::Load(eng::RendererOptions{}.fontPath, error);
        // A skip in SetUp keeps the test's body from running, so the tests can dereference font
        // without checking it. On a machine without the font they are reported as skipped, with
        // the loader's message.
        if (!font) GTEST_SKIP() << error;
    }
    // The set merges equal values, so its size is the number of lines that hold glyphs. This
    // relies on the glyphs of a line carrying exactly the same baseline; a blank line adds
    // nothing.
    std::set<float> Baselines(const eng::TextLayout& layout) const {
        std::set<float> out;
        for (const auto& g : layout.glyphs)
            out.insert(g.baseline);
        return out;
    }
    std::unique_ptr<eng::Font> font;
};

TEST_F(TextLayoutTest, AlignsTheBlockInsideItsRect) {
    const Rect r{100, 50, 400, 300};
    struct Case {
        TextAlignment alignment;
        int column, row; // 0 left/upper, 1 centre, 2 right/lower
    };
    const Case cases[] = {{TextAlignment::UpperLeft, 0, 0},   {TextAlignment::UpperCenter, 1, 0},
                          {TextAlignment::MiddleRight, 2, 1}, {TextAlignment::MiddleCenter, 1, 1},
                          {TextAlignment::LowerLeft, 0, 2},   {TextAlignment::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const Rect b = eng::LayoutText(*font, "Two lines\nof text", 24, r, c.alignment).bounds;
        ASSERT_GT(b.width, 50.0f);
        // Each row pairs an edge of the text block with the edge of the rect it must meet, and the
        // case's column picks the pair. For a right alignment that is the block's xMax against 100
        // + 400 = 500.
        const float edges[3][2] = {{b.xMin(), r.xMin()}, {b.Center().x, r.Center().x}, {b.xMax(), r.xMax()}};
        EXPECT_NEAR(edges[c.column][0], edges[c.column][1], 1e-3f);
        // y grows upwards, so the upper alignments meet at yMax and the lower ones at yMin.
        const float rows[3][2] = {{b.yMax(), r.yMax()}, {b.Center().y, r.Center().y}, {b.yMin(), r.yMin()}};
        EXPECT_NEAR(rows[c.row][0], rows[c.row][1], 1e-3f);
    }
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndBeforeWordsThatWouldCrossTheEdge) {
    const eng::Font::VerticalMetrics vm = font->Metrics(20);
    const float wordWidth =
        eng::LayoutText(*font, "alpha", 20, {0, 0, 1000, 100}, TextAlignment::UpperLeft).bounds.width;
    // Two and a half words wide: two words and the space between them fit and a third does not, so
    // four words make two lines.
    const Rect narrow{0, 0, wordWidth * 2.5f, 400};

    const eng::TextLayout wrapped =
        eng::LayoutText(*font, "alpha alpha alpha alpha", 20, narrow, TextAlignment::UpperLeft);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.bounds.xMax(), narrow.xMax());
    const std::set<float> lines = Baselines(wrapped);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(*lines.rbegin() - *lines.begin(), vm.LineHeight(), 1e-3f);
    // Each line starts at the left edge: the space where it broke is dropped.
    for (const auto& g : wrapped.glyphs)
        if (g.codepoint == U'a' && g.x < 1.0f) {
            EXPECT_NEAR(g.x, 0.0f, 1e-4f);
        }

    // The empty line between the two newlines counts: a, b, nothing, c.
    EXPECT_EQ(eng::LayoutText(*font, "a\nb\n\nc", 20, {0, 0, 1000, 400}, TextAlignment::UpperLeft).lineCount, 4);
    // Three words run together without a space, about three times wordWidth in a rect one word
    // wide. With nowhere to break, the line sticks out of the rect instead of being split.
    const eng::TextLayout longWord =
        eng::LayoutText(*font, "alphaalphaalpha", 20, {0, 0, wordWidth, 400}, TextAlignment::UpperLeft);
    EXPECT_EQ(longWord.lineCount, 1) << "a word longer than the line keeps its line";
    EXPECT_GT(longWord.bounds.width, wordWidth * 2.5f);
}

TEST(Utf8Test, DecodesValidTextAndReplacesEachBrokenSequence) {
    struct Case {
        const char* what;
        std::string text;
        std::u32string expected;
    };
    // A broken sequence becomes a single U+FFFD however many of its bytes were read, and decoding
    // goes on at the first byte that cannot belong to it. That is why the z or ! that follows
    // survives in the expected text.
    const Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two to four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc4\xb1", U"\u00e9\u20ac\U0001F600\u0131"},
        {"stray byte", "a\xffz", U"a\uFFFDz"},
        {"cut short", "a\xe2\x82z", U"a\uFFFDz"},
        {"cut at the end", "a\xf0\x9f", U"a\uFFFD"},
        {"overlong", "\xc0\xaf!", U"\uFFFD!"},
        {"surrogate", "\xed\xa0\x80!", U"\uFFFD!"},
        {"beyond unicode", "\xf4\x90\x80\x80", U"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::DecodeUtf8(c.text), c.expected) << c.what;
}

TEST_F(TextLayoutTest, AtlasPacksGlyphsApartAndReportsWhenFull) {
    eng::GlyphAtlas atlas(128);
    std::vector<eng::GlyphAtlas::Entry> entries;
    char32_t c = U'A';
    // When there is no room, Get returns an empty result and the loop breaks with c still on the
    // letter that failed; the end of the test asks for that letter again. If all 26 had fitted, c
    // would be past Z and the assertion below would stop the test.
    for (; c <= U'Z'; ++c) {
        const auto e = atlas.Get(*font, c, 40);
        if (!e) break;
        ASSERT_GT(e->width, 0);
        EXPECT_LE(e->x + e->width, atlas.Size());
        EXPECT_LE(e->y + e->height, atlas.Size());
        entries.push_back(*e);
    }
    ASSERT_LE(c, U'Z') << "the small atlas should have filled up";
    // No two glyphs, nor a glyph and the solid block, share a texel.
    const Rect solid{0, 0, 3, 3};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Rect a(entries[i].x, entries[i].y, entries[i].width, entries[i].height);
        // The block at the origin holds the solid texel, so a glyph packed over it would spoil
        // that texel.
        EXPECT_FALSE(a.Overlaps(solid));
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            EXPECT_FALSE(a.Overlaps(Rect(entries[j].x, entries[j].y, entries[j].width, entries[j].height)));
    }
    // A glyph already there is found again without room; after a reset the full one fits.
    EXPECT_TRUE(atlas.Get(*font, U'A', 40));
    atlas.Reset();
    EXPECT_TRUE(atlas.Get(*font, c, 40));
    // The solid texel has the same column and row, hence row * size + column with one value for
    // both. It is checked after the reset, which must leave it filled.
    EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(atlas.SolidTexel()) * atlas.Size() + atlas.SolidTexel()], 255);
}

} // namespace
