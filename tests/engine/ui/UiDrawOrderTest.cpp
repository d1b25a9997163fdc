/*
 * Checks the two lists of UI items that drawing works from, one for the screen and one for
 * canvases placed in the world. Each test builds a small hierarchy, asks for a list and compares
 * the items' names, opacity or rectangles with values worked out by hand. The lists are requested
 * straight after the objects are set up, with no frame in between, so they must reflect the
 * current state of the components.
 */
#include "engine/ui/UiDrawOrder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using eng::Rect;

class UiDrawOrderTest : public test::UiFixture {};

TEST_F(UiDrawOrderTest, CanvasGroupsFadeTheirObjectAndEverythingBelowByTheirProduct) {
    eng::Canvas& canvas = MakeCanvas("Canvas");
    auto& outer = MakeUi("outer", canvas.Object(), {0, 0, 100, 100});
    auto& inner = MakeUi("inner", outer.Object(), {0, 0, 50, 50});
    MakeUi("leaf", inner.Object(), {0, 0, 10, 10});
    MakeUi("beside", canvas.Object(), {200, 0, 10, 10});
    outer.Object().AddComponent<eng::CanvasGroup>().alpha = 0.5f;
    auto& innerGroup = inner.Object().AddComponent<eng::CanvasGroup>();
    innerGroup.alpha = 0.5f;
    // A second group on the same object multiplies in as well: inner gets 0.5 * 0.5 * 1 = 0.25.
    // Without the clamp the factor 4 would bring it back to 1.
    inner.Object().AddComponent<eng::CanvasGroup>().alpha = 4.0f; // clamped to 1
    std::map<std::string, float> alpha;
    for (const eng::UiDrawItem& item : eng::UiDrawOrder(W()))
        alpha[item.object->Name()] = item.alpha;
    EXPECT_EQ(alpha, (std::map<std::string, float>{
                         {"Canvas", 1.0f}, {"outer", 0.5f}, {"inner", 0.25f}, {"leaf", 0.25f}, {"beside", 1.0f}}));
    // Leaves outer's 0.5 and the clamped second group, so leaf becomes 0.5 * 1. The loop below
    // overwrites the map's old entries by name.
    innerGroup.SetEnabled(false);
    for (const eng::UiDrawItem& item : eng::UiDrawOrder(W()))
        alpha[item.object->Name()] = item.alpha;
    EXPECT_EQ(alpha.at("leaf"), 0.5f) << "a disabled group fades nothing";
}

TEST_F(UiDrawOrderTest, WorldSpaceCanvasesLayOutInTheirOwnPlaneAndStayOutOfTheScreenOrder) {
    eng::Canvas& screenCanvas = MakeCanvas("Screen");
    MakeButton("Button", screenCanvas.Object(), {0, 0, 100, 100});
    eng::Canvas& label = MakeCanvas("Label");
    label.renderMode = eng::Canvas::RenderMode::WorldSpace;
    eng::UiRect& own = *label.Object().GetComponent<eng::UiRect>();
    // The plane's origin is the pivot point, so its left edge is -0.5 * 300 = -150 and, with the
    // pivot at the bottom, its lower edge is 0. The position set below does not show up in these
    // rectangles.
    own.sizeDelta = {300, 60};
    own.pivot = {0.5f, 0.0f};
    label.GetTransform().SetPosition({0, 0, 5});
    MakeUi("Text", label.Object(), {10, 10, 50, 20});

    std::vector<std::string> onScreen;
    for (const eng::UiDrawItem& item : eng::UiDrawOrder(W()))
        onScreen.push_back(item.object->Name());
    EXPECT_EQ(onScreen, (std::vector<std::string>{"Screen", "Button"}));

    const std::vector<eng::UiDrawItem> inWorld = eng::WorldUiDrawOrder(W());
    // Label and its Text child, parent first; the screen canvas and its button are absent here.
    ASSERT_EQ(inWorld.size(), 2u);
    EXPECT_EQ(label.ScaleFactor(), 1.0f);
    const Rect plane = inWorld[0].screenRect;
    EXPECT_EQ(plane.x, -150.0f);
    EXPECT_EQ(plane.y, 0.0f);
    EXPECT_EQ(plane.width, 300.0f);
    EXPECT_EQ(plane.height, 60.0f);
    // The child's offset of 10 counts from the corner at -150, giving -140, not from the pivot.
    EXPECT_EQ(inWorld[1].screenRect.x, -140.0f) << "children lay out from the plane's own corner";
    EXPECT_EQ(inWorld[1].screenRect.y, 10.0f);
    EXPECT_EQ(HitName(960, 540), "none") << "a world-space canvas takes no pointers";
    EXPECT_EQ(HitName(50, 50), "Button");
}

} // namespace
