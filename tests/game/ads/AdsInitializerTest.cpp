/*
 * Tests how AdsInitializer starts the ad service and tells the game about it, on both platforms.
 * Creating the component sends the request at once, and the service answers in a later frame. The
 * stored "initialized" variable outlives the component, so an initialiser in a later scene reads
 * it to decide between announcing straight away and asking the service. The tests read this
 * sequence from the journal, emptying it between steps so that each check sees just its own lines.
 */
#include "tests/game/ads/AdsFixture.h"

#include "game/ads/AdsInitializer.h"
#include "game/common/GameNames.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdsInitializerTest : public test::AdsPlatformTest {
protected:
    /// A new scene object with an initialiser, as a scene load makes it.
    AdsInitializer& Place(const char* name = "Ads") { return W().CreateObject(name).AddComponent<AdsInitializer>(); }
    static bool Initialized() {
        return Tavrin::Variables::VariablesManager::GetGlobal(GameNames::ADS_INITIALIZED).As<bool>();
    }
};

TEST_P(AdsInitializerTest, TheFirstSceneStartsTheServiceWithThePlatformsGameIdAndAnnouncesItsAnswer) {
    AdsInitializer& init = Place();
    EXPECT_EQ(init._gameId, GameId());
    EXPECT_THAT(TakeJournal(), ElementsAre("ad start request " + GameId())) << "nothing announced before the answer";
    Frames(1);
    // The variable is set before the event goes out, so a listener that reads it during the event
    // already finds true.
    EXPECT_THAT(TakeJournal(), ElementsAre("ad start ready", "var zorva-ads-initialized true",
                                           "event ads-initialized Ads", "log Zorva Ads initialization complete."));
    EXPECT_EQ(ads->GameId(), GameId());
    EXPECT_TRUE(ads->TestMode()) << "as the variables database declares it";
}

TEST_P(AdsInitializerTest, ALaterSceneFindsItInitializedAndAnnouncesAtOnce) {
    Place();
    Frames(1);
    // Only the object goes away. The service stays started and the variable stays true, which is
    // what the next scene meets.
    W().DestroyImmediate(*W().FindObject("Ads"));
    TakeJournal();

    Place("NextLevelAds");
    // No frame has passed since Place, so the announcement comes from creation itself. The
    // variable is written again although it was already true.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("log Zorva Ads already initialized", "var zorva-ads-initialized true",
                            "event ads-initialized NextLevelAds", "log Zorva Ads initialization complete."))
        << "the service is not started again";
    // Gives a request made late the time to appear in the journal.
    Frames(2);
    EXPECT_THAT(TakeJournal("ad"), IsEmpty());
}

TEST_P(AdsInitializerTest, AFailureIsLoggedAndTheNextSceneTriesAgain) {
    auto s = Settings();
    s.start = {true, eng::AdInitError::InternalError, "the service is down"};
    ads->SetSettings(s);
    Place();
    Frames(1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("ad start request " + GameId(), "ad start failed INTERNAL_ERROR",
                            "log Zorva Ads Initialization Failed: INTERNAL_ERROR - the service is down"));
    EXPECT_FALSE(Initialized());

    // The failure left the variable false, so with working settings the next initialiser asks the
    // service again.
    ads->SetSettings(Settings());
    Place("NextLevelAds");
    Frames(1);
    EXPECT_TRUE(Initialized());
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event ads-initialized NextLevelAds"));
}

TEST_P(AdsInitializerTest, AnAnswerAfterItsSceneWasUnloadedReachesNobody) {
    auto s = Settings();
    // About six frames, so after the single frame below the answer is still pending when the scene
    // is replaced. The ten frames afterwards are enough for it to arrive.
    s.answerSeconds = 0.1f;
    ads->SetSettings(s);
    ASSERT_TRUE(Load("ActionsDemo"));
    Place();
    Frames(1); // past every first frame: the World must not see a behaviour freed before its first one
    ASSERT_TRUE(scenes.LoadScene("ActionsDemo"));
    TakeJournal();
    Frames(10);
    // The service still gives its answer, but with its receiver gone it is marked undelivered and
    // the variable stays false.
    EXPECT_THAT(TakeJournal("ad"), ElementsAre("ad start ready undelivered"));
    EXPECT_FALSE(Initialized());
}

INSTANTIATE_TEST_SUITE_P(Platforms, AdsInitializerTest, ::testing::Bool(), test::PlatformName);

} // namespace
