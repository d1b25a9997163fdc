// The local ad as a window shows it: the real renderer draws the interstitial over the game's own UI.
#include "engine/ads/AdInterstitial.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using test::ColorNear;

class AdInterstitialRenderTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the lines
        // below would run in a skipped test.
        if (IsSkipped()) return;
        // The game's UI: a red screen on a canvas of its own.
        auto& game = W().CreateObject("GameUi");
        game.AddComponent<eng::UiRect>();
        // A high order, so the ad has to be drawn above it to cover the red.
        game.AddComponent<eng::Canvas>().sortOrder = 100;
        auto& fill = W().CreateObject("Fill");
        fill.GetTransform().SetParent(&game.GetTransform());
        auto& rect = fill.AddComponent<eng::UiRect>();
        // Anchors at opposite corners with no extra size stretch the image over the whole canvas.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        fill.AddComponent<eng::Image>().color = RED;
    }

    static constexpr eng::Color RED{1, 0, 0, 1};
};

TEST_F(AdInterstitialRenderTest, CoversTheGameWithThePanelItsPlacementAndLaterTheSkipControl) {
    eng::LocalAdSettings settings;
    settings.adSeconds = 2.0f;
    settings.skipAfterSeconds = 1.0f;
    eng::LocalAdService ads(W(), settings);
    ads.StartService("1234", false, {});
    Frames(1);
    ads.Fetch("Interstitial_Android", {});
    Frames(1);
    // A fetched ad must not show anything until it is presented.
    EXPECT_TRUE(ColorNear(Render().At(10, 10), RED));

    ads.Present("Interstitial_Android", {});
    Frames(1);
    const test::Picture shown = Render();
    const eng::Color panel{0.06f, 0.06f, 0.09f, 1};
    EXPECT_TRUE(ColorNear(shown.At(10, 10), panel));
    int ink = 0; // the placement's letters, a little above the middle
    // The panel's green is 0.06 and the game's red has none, so green above 0.5 means light
    // lettering. Asking for more than 5 such pixels in one row avoids tying the test to exact
    // glyphs.
    for (int x = 40; x < WIDTH - 40; ++x)
        ink += shown.At(static_cast<float>(x), HEIGHT / 2.0f + 13.0f).g > 0.5f ? 1 : 0;
    EXPECT_GT(ink, 5);
    const eng::Color skip{0.25f, 0.25f, 0.3f, 1};
    EXPECT_TRUE(ColorNear(shown.At(WIDTH - 60.0f, HEIGHT - 17.0f), panel)) << "no skip control yet";

    // Sixty frames make one second, enough to reach skipAfterSeconds; the next sixty reach the
    // adSeconds of 2 and end the ad.
    Frames(60);
    ASSERT_TRUE(ads.Interstitial()->SkipShown());
    EXPECT_TRUE(ColorNear(Render().At(WIDTH - 60.0f, HEIGHT - 17.0f), skip));

    Frames(60);
    EXPECT_TRUE(ColorNear(Render().At(10, 10), RED)) << "the game again once the ad is over";
}

} // namespace
