/*
 * Tests the three actions that show an ad, over every way the showing can end and on both
 * platforms. The action returns at once, the ad plays over the following frames, and the action's
 * own part, a scene load or fifty rounds, follows when the service reports the end, or immediately
 * if no ad was loaded. A skipped or failed ad counts as much as a watched one. One table-driven
 * test compares the journal for each combination, and two further tests cover a click and a second
 * showing of the same ad.
 */
#include "tests/game/ads/AdsFixture.h"

#include "game/ads/ShowAds.h"
#include "game/ads/ShowAdsAndLoadSceneAfter.h"
#include "game/ads/WatchAdAndEarnAmmo.h"
#include "game/common/GameNames.h"

#include "engine/ads/AdInterstitial.h"

#include <gmock/gmock.h>

#include <ostream>

#include <tuple>

namespace {

using namespace Tavrin::Core;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

enum class Kind { Show, ShowThenScene, WatchForAmmo };
// The first three need a fetched ad. NotLoaded means none was fetched, so the action must do its
// part without asking the service.
enum class Outcome { Watched, Skipped, Failed, NotLoaded };

// One row of the table. The ammunition is set for every kind, but only WatchForAmmo is expected to
// change it.
struct ShowCase {
    const char* name;
    Kind kind;
    Outcome outcome;
    float ammoBefore;
    /// What is published, "{P}" standing for the platform's placement.
    std::vector<std::string> lines;

    // GoogleTest finds this by argument lookup and prints the row's name in its reports in place
    // of the raw bytes.
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
};

// Built on AdsFixture directly, since AdsPlatformTest takes a bool parameter and this one needs
// the platform together with a row.
class ShowAdActionsTest : public test::AdsFixture, public ::testing::WithParamInterface<std::tuple<bool, ShowCase>> {
protected:
    // Runs before the test body, and so before Place creates an action that reads the platform.
    ShowAdActionsTest() { SetPlatform(std::get<0>(GetParam())); }

    ShowAdAction& Place(Kind kind) {
        eng::SceneObject& o = W().CreateObject("Script");
        switch (kind) {
        case Kind::Show:
            return o.AddComponent<ShowAds>();
        case Kind::ShowThenScene: {
            auto& a = o.AddComponent<ShowAdsAndLoadSceneAfter>();
            // Has to match the "scene Range" line in the table.
            a.sceneName = "Range";
            return a;
        }
        case Kind::WatchForAmmo:
            // Leaves the switch so that the return after it serves this kind and every path
            // returns an action.
            break;
        }
        return o.AddComponent<WatchAdAndEarnAmmo>();
    }
    /// The journal's lines about ads, rewards and scenes.
    std::vector<std::string> Published() {
        std::vector<std::string> out;
        // Keeps the lines that begin with one of these prefixes, in their original order. Others,
        // such as "ad fetch" or unrelated variables, are dropped so the table need not list them.
        for (std::string& line : TakeJournal())
            for (std::string_view prefix :
                 {"log ad", "ad present", "pref", "var total-ammo", "event ammo-earned", "scene"})
                if (line.starts_with(prefix)) {
                    out.push_back(std::move(line));
                    // The line has been moved from, so it must not be tested against the remaining
                    // prefixes.
                    break;
                }
        return out;
    }
    std::vector<std::string> Expected(const std::vector<std::string>& lines) const {
        std::vector<std::string> out;
        // Copied by value, because the table's rows are shared by both platforms and must keep
        // their marker.
        for (std::string line : lines) {
            // Replaces the first marker in a line, three characters long: "ad present started {P}"
            // becomes "ad present started Interstitial_iOS". A row with two markers in one line
            // would keep the second.
            if (const std::size_t at = line.find("{P}"); at != std::string::npos) line.replace(at, 3, Placement());
            out.push_back(std::move(line));
        }
        return out;
    }

    Tavrin::Core::ActionArray list;
};

TEST_P(ShowAdActionsTest, ShowsTheAdThenDoesItsPartInEveryOutcome) {
    const ShowCase& c = std::get<1>(GetParam());
    ASSERT_TRUE(Load("ActionsDemo"));
    SetGlobal(GameNames::TOTAL_AMMO, c.ammoBefore);
    auto s = Settings();
    s.playerSkips = c.outcome == Outcome::Skipped;
    // The first value says whether showing fails. For the other outcomes it is false and the error
    // and text after it have no effect.
    s.present = {c.outcome == Outcome::Failed, eng::AdShowError::PlayerError, "broken"};
    ads->SetSettings(s);
    // Without this the loaded variable is not set, which sends the action down its skipping path.
    if (c.outcome != Outcome::NotLoaded) FetchAd();
    ShowAdAction& action = Place(c.kind);
    EXPECT_EQ(action._adUnitId, Placement());
    Frames(1); // past every first frame: the World must not see a behaviour freed before its first one
    // Removes the lines of the setup itself, such as the loaded demo scene and the ammunition set
    // above, which Published would otherwise keep.
    TakeJournal();

    EXPECT_TRUE(action.InstantExecute(nullptr, list, 0)) << "the list goes on while the ad plays";
    // The ad starts in the frame after the request. Without this step nothing would be presenting
    // yet and the wait below would end at once.
    Frames(1);
    FramesUntilAdEnded();
    // One more frame lets work asked for as the ad ended, such as the scene load, take place.
    Frames(1);
    EXPECT_THAT(Published(), ElementsAreArray(Expected(c.lines)));
    EXPECT_EQ(W().TimeScale(), 1.0f);
}

// Three kinds times four outcomes give twelve rows. Ammunition rows add 50 to what was there: -1
// becomes 49 and 7 becomes 57. The reward is published before the closing log line, while a scene
// asked for during a frame loads after it.
const ShowCase CASES[] = {
    {"ShowWatched",
     Kind::Show,
     Outcome::Watched,
     0,
     {"ad present request {P}", "ad present started {P}", "log ad show start", "ad present ended {P} WATCHED",
      "log ad show complete"}},
    {"ShowSkipped",
     Kind::Show,
     Outcome::Skipped,
     0,
     {"ad present request {P}", "ad present started {P}", "log ad show start", "ad present ended {P} SKIPPED",
      "log ad show complete"}},
    {"ShowFailed",
     Kind::Show,
     Outcome::Failed,
     0,
     {"ad present request {P}", "ad present failed {P} PLAYER_ERROR", "log ad show failed"}},
    {"ShowNotLoaded", Kind::Show, Outcome::NotLoaded, 0, {"log ad not loaded, skipping"}},
    {"SceneAfterWatched",
     Kind::ShowThenScene,
     Outcome::Watched,
     0,
     {"ad present request {P}", "ad present started {P}", "log ad show start", "ad present ended {P} WATCHED",
      "log ad show complete", "scene Range"}},
    {"SceneAfterSkipped",
     Kind::ShowThenScene,
     Outcome::Skipped,
     0,
     {"ad present request {P}", "ad present started {P}", "log ad show start", "ad present ended {P} SKIPPED",
      "log ad show complete", "scene Range"}},
    {"SceneAfterFailed",
     Kind::ShowThenScene,
     Outcome::Failed,
     0,
     {"ad present request {P}", "ad present failed {P} PLAYER_ERROR", "log ad show failed", "scene Range"}},
    // Outside a frame the requested load happens at once: it is asked for before the line is written.
    {"SceneAfterNotLoaded", Kind::ShowThenScene, Outcome::NotLoaded, 0, {"scene Range", "log ad not loaded, skipping"}},
    {"AmmoWatched",
     Kind::WatchForAmmo,
     Outcome::Watched,
     -1,
     {"ad present request {P}", "ad present started {P}", "log ad show start", "ad present ended {P} WATCHED",
      "pref total-ammo 49", "var total-ammo 49", "event ammo-earned Script", "log ad show complete"}},
    {"AmmoSkipped",
     Kind::WatchForAmmo,
     Outcome::Skipped,
     7,
     {"ad present request {P}", "ad present started {P}", "log ad show start", "ad present ended {P} SKIPPED",
      "pref total-ammo 57", "var total-ammo 57", "event ammo-earned Script", "log ad show complete"}},
    {"AmmoFailed",
     Kind::WatchForAmmo,
     Outcome::Failed,
     0,
     {"ad present request {P}", "ad present failed {P} PLAYER_ERROR", "pref total-ammo 50", "var total-ammo 50",
      "event ammo-earned Script", "log ad show failed"}},
    {"AmmoNotLoaded",
     Kind::WatchForAmmo,
     Outcome::NotLoaded,
     0,
     {"pref total-ammo 50", "var total-ammo 50", "event ammo-earned Script", "log ad not loaded, skipping"}},
};

// Two platforms times twelve rows give 24 tests.
INSTANTIATE_TEST_SUITE_P(Outcomes, ShowAdActionsTest, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(CASES)),
                         [](const auto& param) {
                             // Gives names such as AndroidShowWatched. GoogleTest wants them
                             // unique and made of letters, digits and underscores, so row names
                             // must keep to that.
                             return test::PlatformLabel(std::get<0>(param.param)) + std::get<1>(param.param).name;
                         });

class ShowAdsTest : public test::AdsPlatformTest {};

TEST_P(ShowAdsTest, APressOnTheAdIsLoggedAsAClick) {
    FetchAd();
    auto& action = W().CreateObject("Script").AddComponent<ShowAds>();
    Tavrin::Core::ActionArray list;
    action.InstantExecute(nullptr, list, 0);
    Frames(1);
    // The ad has been up for a frame and lasts a second, so its panel is there to press and the ad
    // is still running at the check. That is why no closing line is expected.
    Press(eng::AdInterstitial::PANEL);
    Frames(2);
    EXPECT_THAT(TakeJournal("log"), ElementsAre("log ad show start", "log ad show click"));
}

TEST_P(ShowAdsTest, TheSameLoadedFlagMayAskAgainAndTheServiceThenRefuses) {
    FetchAd();
    auto& action = W().CreateObject("Script").AddComponent<WatchAdAndEarnAmmo>();
    SetGlobal(GameNames::TOTAL_AMMO, 0);
    Tavrin::Core::ActionArray list;
    action.InstantExecute(nullptr, list, 0);
    Frames(1);
    FramesUntilAdEnded();
    EXPECT_TRUE(Tavrin::Variables::VariablesManager::GetGlobal(GameNames::ADS_LOADED).As<bool>())
        << "showing does not clear it";
    // The variable still says loaded, so the action asks again although the ad is used up. The
    // service answers NOT_READY in the next frame, and the reward is paid a second time: 0, 50,
    // then 100.
    action.InstantExecute(nullptr, list, 0);
    Frames(1);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 100.0f) << "the used-up ad fails, and a failure earns too";
    EXPECT_THAT(TakeJournal("ad present failed"), ElementsAre("ad present failed " + Placement() + " NOT_READY"));
}

INSTANTIATE_TEST_SUITE_P(Platforms, ShowAdsTest, ::testing::Bool(), test::PlatformName);

} // namespace
