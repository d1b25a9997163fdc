/*
 * Plays a whole scripted level against the local ad service, once per platform, and follows the
 * ammunition from the first run's 50 to 100. The scene is first checked as a file, then loaded and
 * driven by frames alone: its own script starts the service, fetches the ad and shows it. The
 * outcome is read from the variables, the saved preferences and the journal.
 */
#include "tests/game/ads/AdsFixture.h"

#include "engine/ads/LocalAdSettings.h"
#include "engine/scene/SceneFile.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::IsSupersetOf;

constexpr const char* SCENE = "tests/game/ads/fixtures/AdsFlow.json";

class AdsFlowSceneTest : public test::AdsPlatformTest {};

TEST_P(AdsFlowSceneTest, PassesTheChecker) {
    // Every error becomes its own non-fatal failure, so one run shows them all.
    for (const eng::LoadError& e : eng::CheckFile(SCENE, resources))
        ADD_FAILURE() << e.ToString();
}

// A level's script with the shipped ad settings: progress read in, the service started, an ad fetched, then the
// ammunition offer taken and its five-second ad watched to the end.
TEST_P(AdsFlowSceneTest, AScriptedLevelEarnsFiftyRoundsFromAWatchedAd) {
    const auto settings = eng::ReadLocalAdSettings(resources, eng::LocalAdSettings::RESOURCE_PATH, W().GetLog());
    ASSERT_TRUE(settings.has_value());
    // Replaces the fixture's one-second ads, and must come before the scene loads and its script
    // starts using the service.
    ads->SetSettings(*settings);
    ASSERT_TRUE(scenes.LoadSceneFile(SCENE));
    Frames(2);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 50.0f) << "a first run's ammunition";

    Frames(600);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 100.0f);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_AMMO), 100.0f);
    EXPECT_EQ(W().TimeScale(), 1.0f);
    const std::vector<std::string> published = TakeJournal();
    // Order is not checked and further lines are allowed.
    EXPECT_THAT(published, IsSupersetOf(std::vector<std::string>{
                               "ad start request " + GameId(), "event ads-initialized Ads",
                               "ad fetch fetched " + Placement(), "log zorva ad loaded",
                               "ad present started " + Placement(), "ad present ended " + Placement() + " WATCHED",
                               "event ammo-earned Trigger/Script", "log ad show complete"}));
    EXPECT_THAT(published, Contains("log Zorva Ads initialization complete."));
}

INSTANTIATE_TEST_SUITE_P(Platforms, AdsFlowSceneTest, ::testing::Bool(), test::PlatformName);

} // namespace
