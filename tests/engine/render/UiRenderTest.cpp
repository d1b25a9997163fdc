/*
 * Draws UI through the renderer and compares the pixels with what the layout calls for. The
 * fixture's helpers build a tree of objects, with a canvas at the root and images or texts
 * parented below it; Render then gives a picture that is sampled at chosen points or, for text,
 * boxed by Ink and set against LayoutText's bounds for the same string. Screen-space canvases need
 * no camera, so those tests see their UI on black. A canvas stays in the world until it is
 * destroyed, so tests that draw in a loop remove theirs before the next picture.
 */
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;
using eng::Rect;
using test::ColorNear;
using test::Picture;

class UiRenderTest : public test::RenderFixture {
protected:
    eng::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto& o = W().CreateObject(name);
        o.AddComponent<eng::UiRect>();
        auto& c = o.AddComponent<eng::Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }
    /// A UI object over (x, y, w, h) canvas units from the canvas's bottom-left corner.
    eng::SceneObject& MakeUi(const std::string& name, eng::SceneObject& parent, Rect r) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform());
        auto& ui = o.AddComponent<eng::UiRect>();
        // With both anchors and the pivot in the lower left corner, anchoredPosition is the offset
        // between the parent's corner and this one's, and sizeDelta is the full size. With anchors
        // apart, the parent's size would be added to it.
        ui.anchorMin = ui.anchorMax = ui.pivot = {0, 0};
        ui.anchoredPosition = {r.x, r.y};
        ui.sizeDelta = {r.width, r.height};
        return o;
    }
    eng::Image& MakeImage(const std::string& name, eng::SceneObject& parent, Rect r, Color c) {
        auto& image = MakeUi(name, parent, r).AddComponent<eng::Image>();
        image.color = c;
        return image;
    }
    eng::Text& MakeText(const std::string& name, eng::SceneObject& parent, Rect r, std::string text,
                        eng::TextAlignment alignment, int size = 40) {
        auto& t = MakeUi(name, parent, r).AddComponent<eng::Text>();
        t.text = std::move(text);
        t.alignment = alignment;
        t.fontSize = size;
        // White on black, so that Ink can find the glyphs by brightness alone.
        t.color = Color::white;
        return t;
    }

    /// The box around every pixel brighter than mid-grey; empty when there is none.
    static Rect Ink(const Picture& p) {
        // The box starts inside out, so the first bright pixel sets all four sides. If there is
        // none, x1 stays below x0 and the result is the empty rect.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(static_cast<float>(x), static_cast<float>(y)).g > 0.5f) {
                    x0 = x < x0 ? x : x0;
                    y0 = y < y0 ? y : y0;
                    // The far sides lie one past the pixel: a single bright pixel at x = 5 gives 5
                    // to 6, a width of 1 and not 0.
                    x1 = x + 1 > x1 ? x + 1 : x1;
                    y1 = y + 1 > y1 ? y + 1 : y1;
                }
        return x1 < x0 ? Rect{} : Rect::MinMaxRect(x0, y0, x1, y1);
    }

    static constexpr Color BLACK{0, 0, 0, 1};
};

TEST_F(UiRenderTest, ImagesAreRectanglesAtTheirScreenRectsOverTheView) {
    auto& canvas = MakeCanvas("Canvas");
    const Color green{0, 1, 0, 1};
    // Covers x from 20 to 120 and y from 20 to 70. The samples at (21, 21) and (118, 68) lie just
    // inside opposite corners, those at x = 125 and y = 75 just outside the right and upper edges.
    MakeImage("Panel", canvas.Object(), {20, 20, 100, 50}, green);
    // Spans 200 to 250 by 150 to 200, so the sample at (225, 175) is its centre.
    auto& hidden = MakeImage("Hidden", canvas.Object(), {200, 150, 50, 50}, green);
    hidden.SetEnabled(false);
    const Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(70, 45), green));
    EXPECT_TRUE(ColorNear(p.At(21, 21), green)) << "bottom-left corner, screen pixels from the bottom";
    EXPECT_TRUE(ColorNear(p.At(118, 68), green));
    EXPECT_TRUE(ColorNear(p.At(125, 45), BLACK));
    EXPECT_TRUE(ColorNear(p.At(70, 75), BLACK));
    EXPECT_TRUE(ColorNear(p.At(225, 175), BLACK)) << "a disabled image";
}

TEST_F(UiRenderTest, CanvasesStackBySortOrderAndBlendByAlpha) {
    auto& top = MakeCanvas("Top", 5);
    auto& bottom = MakeCanvas("Bottom", 0); // made later, yet below
    // The widths leave three bands: below x = 80 the veil over the red, from 80 to 160 the red
    // over the blue, and from 160 on the blue alone. Each sample reads one band.
    MakeImage("Red", top.Object(), {0, 0, 160, 240}, {1, 0, 0, 1});
    MakeImage("Blue", bottom.Object(), {0, 0, 320, 240}, {0, 0, 1, 1});
    MakeImage("Veil", top.Object(), {0, 0, 80, 240}, {1, 1, 1, 0.5f}); // a later sibling: over the red
    const Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(120, 100), {1, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(p.At(240, 100), {0, 0, 1, 1}));
    // Half white over red gives 0.5 * 1 + 0.5 * 0 = 0.5 in green and blue. That is 127.5 of 255,
    // which no 8-bit pixel can hold, hence the wider tolerance.
    EXPECT_TRUE(ColorNear(p.At(40, 100), {1, 0.5f, 0.5f, 1}, 2.5f / 255.0f));
}

TEST_F(UiRenderTest, TextInkLiesInsideItsLayoutAtEveryAlignment) {
    std::string error;
    // Loaded from the path in the fixture's options, so the expected bounds come from a layout
    // computed apart from the drawing.
    const auto font = eng::Font::Load(options.fontPath, error);
    ASSERT_TRUE(font) << error;
    ASSERT_TRUE(renderer->HasFont());
    const Rect box{10, 10, 300, 220};
    for (const auto alignment : {eng::TextAlignment::UpperLeft, eng::TextAlignment::MiddleCenter,
                                 eng::TextAlignment::LowerRight, eng::TextAlignment::MiddleLeft}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        auto& canvas = MakeCanvas("Canvas");
        MakeText("Label", canvas.Object(), box, "Hello, World", alignment);
        const Picture p = Render();
        const Rect ink = Ink(p);
        const Rect layout = eng::LayoutText(*font, "Hello, World", 40, box, alignment).bounds;
        ASSERT_GT(ink.width, 0.0f) << "no text drawn";
        // The glyphs sit inside their advance boxes (a pixel of rounding aside) and span most of them.
        EXPECT_GE(ink.xMin(), layout.xMin() - 1);
        EXPECT_LE(ink.xMax(), layout.xMax() + 1);
        EXPECT_GE(ink.yMin(), layout.yMin() - 1);
        EXPECT_LE(ink.yMax(), layout.yMax() + 1);
        // The lower bounds catch text that is drawn too small or only in part, which would still
        // lie inside the layout. Height gets the looser one because a line's box also has room
        // above and below these letters.
        EXPECT_GT(ink.width, 0.9f * layout.width);
        EXPECT_GT(ink.height, 0.5f * layout.height);
        // Otherwise the next picture would show this label too, and Ink would box both.
        W().DestroyImmediate(canvas.Object());
    }
}

TEST_F(UiRenderTest, TextGrowsWithTheCanvasScale) {
    auto& canvas = MakeCanvas("Canvas");
    MakeText("Label", canvas.Object(), {0, 0, 160, 120}, "Ag", eng::TextAlignment::LowerLeft, 20);
    const Rect plain = Ink(Render());
    // The rect of 160 x 120 units now fills 320 x 240 pixels, so the label still fits the picture.
    canvas.referenceHeight = 120; // 240 pixels high: two pixels per canvas unit
    const Rect scaled = Ink(Render());
    ASSERT_GT(plain.height, 0.0f);
    // Ink measures whole pixels, so the ratio is rarely exact: 19 pixels growing to 39, for
    // example, gives 2.05.
    EXPECT_NEAR(scaled.height / plain.height, 2.0f, 0.25f);
    EXPECT_NEAR(scaled.width / plain.width, 2.0f, 0.25f);
}

TEST_F(UiRenderTest, WithoutItsFontTheRendererStillDrawsAndWarnsOnce) {
    // The fixture's renderer is destroyed before its replacement is created, so just one exists at
    // a time.
    renderer.reset();
    eng::RendererOptions noFont;
    noFont.fontPath = "/nonexistent/font.ttf";
    std::string error;
    renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error, noFont);
    // A missing font must not make Create fail; HasFont is how a caller learns of it.
    ASSERT_TRUE(renderer) << error;
    EXPECT_FALSE(renderer->HasFont());
    auto& canvas = MakeCanvas("Canvas");
    MakeImage("Panel", canvas.Object(), {0, 0, 100, 100}, {0, 1, 0, 1});
    MakeText("Label", canvas.Object(), {0, 120, 320, 120}, "Hello", eng::TextAlignment::MiddleCenter);
    // Capturing starts after Create, so the warning counted below is one raised while drawing. The
    // second Render would raise the count to 2 if it came with every frame.
    eng::LogCapture log(W().GetLog());
    const Picture p = Render();
    Render();
    // The panel shares its canvas with the text that cannot be drawn, so this shows that the rest
    // of the canvas still is.
    EXPECT_TRUE(ColorNear(p.At(50, 50), {0, 1, 0, 1}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "font"));
}

TEST_F(UiRenderTest, CanvasGroupsFadeWhatIsBelowThem) {
    auto& canvas = MakeCanvas("Canvas");
    auto& half = MakeUi("Half", canvas.Object(), {0, 0, 160, 240});
    half.AddComponent<eng::CanvasGroup>().alpha = 0.5f;
    MakeImage("White", half, {0, 0, 80, 240}, {1, 1, 1, 1});
    auto& quarter = MakeUi("Quarter", half, {80, 0, 80, 240});
    quarter.AddComponent<eng::CanvasGroup>().alpha = 0.5f;
    // Placed relative to Quarter, which starts at x = 80, so it fills 80 to 160 next to the first
    // image.
    MakeImage("Grey", quarter, {0, 0, 80, 240}, {1, 1, 1, 1});
    MakeImage("Plain", canvas.Object(), {160, 0, 160, 240}, {1, 1, 1, 1});
    const Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(40, 100), {0.5f, 0.5f, 0.5f, 1}, 2.5f / 255.0f));
    EXPECT_TRUE(ColorNear(p.At(120, 100), {0.25f, 0.25f, 0.25f, 1}, 2.5f / 255.0f));
    EXPECT_TRUE(ColorNear(p.At(240, 100), {1, 1, 1, 1}));
}

TEST_F(UiRenderTest, AWorldSpaceCanvasIsDrawnWhereTheCameraSeesItsPlane) {
    eng::Camera& camera = MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    auto& canvas = MakeCanvas("Label");
    canvas.renderMode = eng::Canvas::RenderMode::WorldSpace;
    // 200 x 100 units at a scale of 0.01 make 2 x 1 world units. Centred on (1, 0.5, 5), the
    // canvas reaches from (0, 0, 5) to (2, 1, 5), the corners projected below.
    canvas.Object().GetComponent<eng::UiRect>()->sizeDelta = {200, 100};
    eng::Transform& t = canvas.GetTransform();
    t.SetPosition({1, 0.5f, 5});
    t.SetLocalScale({0.01f, 0.01f, 0.01f}); // 2 x 1 world units
    auto& fill = MakeUi("Fill", canvas.Object(), {0, 0, 0, 0});
    auto* rect = fill.GetComponent<eng::UiRect>();
    // Anchored to both corners of the canvas with a size of zero added, the image covers exactly
    // the canvas's rect and makes its outline visible.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    fill.AddComponent<eng::Image>().color = {0, 1, 0, 1};

    const Picture p = Render();
    const eng::Vector3 lowLeft = camera.WorldToScreenPoint({0, 0, 5});
    const eng::Vector3 highRight = camera.WorldToScreenPoint({2, 1, 5});
    const eng::Vector3 centre = camera.WorldToScreenPoint({1, 0.5f, 5});
    EXPECT_TRUE(ColorNear(p.At(centre), {0, 1, 0, 1}));
    // Sampled 2 pixels inside the corners and 3 outside the edges, so that rounding at the border
    // does not matter.
    EXPECT_TRUE(ColorNear(p.At(lowLeft.x + 2, lowLeft.y + 2), {0, 1, 0, 1}));
    EXPECT_TRUE(ColorNear(p.At(highRight.x - 2, highRight.y - 2), {0, 1, 0, 1}));
    EXPECT_FALSE(ColorNear(p.At(lowLeft.x - 3, centre.y), {0, 1, 0, 1}));
    EXPECT_FALSE(ColorNear(p.At(centre.x, highRight.y + 3), {0, 1, 0, 1}));

    t.SetPosition({1, 0.5f, -5}); // behind the camera: left out
    const Picture behind = Render();
    // Dividing by a negative depth would mirror the canvas to another place in the picture, so the
    // row is sampled at the left, the middle and the right.
    for (const float x : {40.0f, 160.0f, 280.0f})
        EXPECT_FALSE(ColorNear(behind.At(x, 120), {0, 1, 0, 1})) << x;
}

TEST_F(UiRenderTest, CyrillicAndGreekTextDrawsTheFontsOwnGlyphs) {
    std::string error;
    const auto font = eng::Font::Load(options.fontPath, error);
    ASSERT_TRUE(font) << error;
    for (const char32_t c : {U'Ж', U'я', U'Ё', U'Ω', U'ς', U'Ύ', U'ß', U'é'})
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<std::uint32_t>(c);
    // Shows that HasGlyph can say no, without which the checks above would prove little.
    EXPECT_FALSE(font->HasGlyph(U'\uE000')) << "a private-use code point has none";

    // Each word draws about as wide as its layout: missing glyphs would all be the same box.
    for (const char* word : {"Сообщения", "Μηνύματα"}) {
        auto& canvas = MakeCanvas("Canvas");
        MakeText("Label", canvas.Object(), {10, 10, 300, 220}, word, eng::TextAlignment::MiddleCenter);
        // The words are passed as UTF-8, so this takes them through decoding, the atlas and
        // drawing, where HasGlyph only asked the font.
        const Rect ink = Ink(Render());
        const Rect layout =
            eng::LayoutText(*font, word, 40, {10, 10, 300, 220}, eng::TextAlignment::MiddleCenter).bounds;
        EXPECT_GT(ink.width, 0.9f * layout.width) << word;
        W().DestroyImmediate(canvas.Object());
    }
}

} // namespace
