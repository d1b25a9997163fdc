/*
 * Tests how LoadAds fetches an ad and keeps the "loaded" variable in step with it. Running the
 * action clears the variable first, then asks the service, and the answer in a later frame sets it
 * or clears it again. The service must have been started and the "initialized" variable set
 * beforehand, which Initialize does without an AdsInitializer.
 */
#include "tests/game/ads/AdsFixture.h"

#include "game/ads/LoadAds.h"
#include "game/common/GameNames.h"

#include <gmock/gmock.h>

namespace {

using Tavrin::Core::LoadAds;
using ::testing::ElementsAre;

class LoadAdsTest : public test::AdsPlatformTest {
protected:
    LoadAds& Action() { return W().CreateObject("Script").AddComponent<LoadAds>(); }
    bool Run(LoadAds& a) { return a.InstantExecute(nullptr, list, 0); }
    /// The service started and the game told so, as AdsInitializer leaves it.
    void Initialize() {
        // No callback is passed, so the variable has to be set by hand once the answer has had its
        // frame.
        ads->StartService(GameId(), true, {});
        Frames(1);
        SetGlobal(GameNames::ADS_INITIALIZED, true);
        TakeJournal();
    }

    Tavrin::Core::ActionArray list;
};

TEST_P(LoadAdsTest, FetchesThePlatformsPlacementAndSetsTheFlagWhenItArrives) {
    Initialize();
    SetGlobal(GameNames::ADS_LOADED, true); // an earlier ad's
    LoadAds& a = Action();
    EXPECT_EQ(a._adUnitId, Placement());
    TakeJournal();

    EXPECT_TRUE(Run(a));
    // The flag is cleared before the request is made, so the earlier ad's true does not last
    // through the wait.
    EXPECT_THAT(TakeJournal(), ElementsAre("var zorva-ads-loaded false", "ad fetch request " + Placement()));
    Frames(1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("ad fetch fetched " + Placement(), "log zorva ad loaded", "var zorva-ads-loaded true"));
}

TEST_P(LoadAdsTest, TwoLoadsBeforeTheFirstAnswerEachSetTheFlagWhenAnswered) {
    Initialize();
    auto s = Settings();
    s.answerSeconds = 0.1f; // six frames
    ads->SetSettings(s);
    LoadAds& a = Action();
    // The first request is due at frame 6 and the second, made at frame 3, at frame 9. Each later
    // check therefore sees exactly one answer.
    Run(a);
    Frames(3);
    Run(a);
    TakeJournal();
    Frames(3);
    EXPECT_THAT(TakeJournal("var"), ElementsAre("var zorva-ads-loaded true")) << "the first answer, the second pending";
    Frames(3);
    EXPECT_THAT(TakeJournal("var"), ElementsAre("var zorva-ads-loaded true"));
}

TEST_P(LoadAdsTest, AFailedFetchClearsTheFlagThenLogs) {
    Initialize();
    auto s = Settings();
    // With a fill rate of zero no request gets an ad, so the fetch is answered with NO_FILL.
    s.fillRate = 0.0f;
    ads->SetSettings(s);
    Run(Action());
    // Drops the request and the clearing done by Run, so the false seen below is the one written
    // by the failed answer.
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("ad fetch failed " + Placement() + " NO_FILL", "var zorva-ads-loaded false",
                                           "log zorva ad load failed"));
}

TEST_P(LoadAdsTest, WithoutAnInitializedServiceItSkipsLoading) {
    Run(Action());
    // False is written twice: once as every run begins, and again on the path that skips loading.
    EXPECT_THAT(TakeJournal(), ElementsAre("var zorva-ads-loaded false", "var zorva-ads-loaded false",
                                           "log ad system not initialized, skipping loading of ad"));
    Frames(2);
    EXPECT_THAT(TakeJournal("ad"), ::testing::IsEmpty());
}

TEST_P(LoadAdsTest, PlacementsComeFromTheActionsFields) {
    Initialize();
    eng::SceneObject& o = W().CreateObject("Script");
    // On an inactive object the component is added but not yet created. The placement is chosen
    // from the fields at creation, so they have to be filled in before the object is activated.
    o.SetActive(false);
    LoadAds& a = o.AddComponent<LoadAds>();
    a._androidAdUnitId = "Android_Custom";
    a._iOsAdUnitId = "iOS_Custom";
    o.SetActive(true); // created now, as a scene load creates it after reading the fields
    EXPECT_EQ(a._adUnitId, IOS() ? "iOS_Custom" : "Android_Custom");
}

INSTANTIATE_TEST_SUITE_P(Platforms, LoadAdsTest, ::testing::Bool(), test::PlatformName);

} // namespace
