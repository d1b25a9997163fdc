#include "engine/ui/UiRect.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawOrder.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using eng::Rect;
using eng::UiRect;
using eng::Vector2;

class UiRectTest : public test::UiFixture {
protected:
    UiRect& Child(const std::string& name, eng::SceneObject& parent) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform());
        return o.AddComponent<UiRect>();
    }
};

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(UiRectTest, ResolvesAnchorsPivotsAndParentsAtTheCanvasScale) {
    eng::Canvas& canvas = MakeCanvas("Canvas");
    canvas.referenceHeight = 540; // two pixels per canvas unit on a 1080-pixel screen
    // Stretched over the screen, inset by 10 units on each side.
    UiRect& panel = Child("panel", canvas.Object());
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {-20, -20};
    // Pinned to the panel's top-right corner by its own top-right pivot, 10 units in.
    UiRect& corner = Child("corner", panel.Object());
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    corner.sizeDelta = {100, 50};
    corner.anchoredPosition = {-10, -10};
    // Default centre anchors and pivot, moved right.
    UiRect& centred = Child("centred", panel.Object());
    centred.anchoredPosition = {30, 0};
    // A horizontal band over the corner's lower half, pivot at its left: the offset moves the pivot point.
    UiRect& band = Child("band", corner.Object());
    band.anchorMin = {0, 0};
    band.anchorMax = {1, 0.5f};
    band.pivot = {0, 0.5f};
    band.sizeDelta = {0, 10};
    band.anchoredPosition = {5, 0};
    // An object without a UiRect passes its parent's rect on.
    auto& plain = W().CreateObject("plain");
    plain.GetTransform().SetParent(&corner.Object().GetTransform());
    UiRect& inPlain = Child("inPlain", plain);
    inPlain.anchorMin = {0, 0};
    inPlain.anchorMax = {1, 1};
    inPlain.sizeDelta = {0, 0};

    const std::map<std::string, Rect> expected = {
        {"Canvas", {0, 0, 1920, 1080}},    {"panel", {20, 20, 1880, 1040}}, {"corner", {1680, 940, 200, 100}},
        {"centred", {920, 440, 200, 200}}, {"band", {1690, 930, 200, 70}},  {"inPlain", {1680, 940, 200, 100}},
    };
    for (const auto& [name, rect] : expected)
        ExpectRect(W().FindObject(name)->GetComponent<UiRect>()->ScreenRect(), rect, name);
    // The drawing order resolves top-down to the same rects.
    const std::vector<eng::UiDrawItem> items = eng::UiDrawOrder(W());
    ASSERT_EQ(items.size(), expected.size());
    for (const eng::UiDrawItem& item : items)
        ExpectRect(item.screenRect, expected.at(item.object->Name()), "draw");

    screen.height = 540; // the scale follows the screen at once
    ExpectRect(corner.ScreenRect(), {1800, 470, 100, 50}, "half height");
}

TEST_F(UiRectTest, CanvasScaleFactorFollowsTheReferenceSize) {
    struct Case {
        float width, height, match, scale;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 1},         {0, 540, 1, 2},       {960, 0, 1, 2},    {3840, 540, 1, 2},
        {3840, 540, 0, 0.5f}, {3840, 540, 0.5f, 1}, {3840, 540, 7, 2}, {-5, -5, 1, 1},
    };
    eng::Canvas& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        canvas.referenceWidth = c.width;
        canvas.referenceHeight = c.height;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << c.width << " " << c.height << " " << c.match;
    }
}

TEST_F(UiRectTest, WithoutACanvasTheScreenAtScaleOneIsTheParent) {
    auto& root = W().CreateObject("root");
    UiRect& r = root.AddComponent<UiRect>();
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {0.5f, 0};
    r.pivot = {0.5f, 0};
    r.sizeDelta = {200, 40};
    ExpectRect(r.ScreenRect(), {860, 0, 200, 40}, "root");
    EXPECT_TRUE(eng::UiDrawOrder(W()).empty()); // nothing is drawn outside a canvas
}

} // namespace
