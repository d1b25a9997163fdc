// The ammunition offer seen from outside: the start script starts the ad service and fetches an ad, a press on the
// offer's button shows it, and the reward lands in the variable and the store once the ad has run.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AdsDemoTraceTest : public test::SniperRun, public ::testing::WithParamInterface<const char*> {
protected:
    AdsDemoTraceTest() : SniperRun("ads-demo-trace") {}
};

TEST_P(AdsDemoTraceTest, TheServiceAnswersInOrderAndAWatchedAdGrantsFiftyRounds) {
    const std::string platform = GetParam();
    const std::string placement = platform == "ios" ? "Interstitial_iOS" : "Interstitial_Android";
    const auto lines =
        Play("AdsDemo", 600, "{\"frame\":180,\"press\":\"WatchAdButton\"}\n", "--platform " + platform, true);
    ASSERT_EQ(exitCode, 0);
    const std::vector<Json> steps = {
        {{"kind", "ad"}, {"op", "start"}, {"step", "request"}},
        {{"kind", "var"}, {"name", "total-ammo"}, {"value", "50"}},
        {{"kind", "ad"}, {"op", "start"}, {"step", "ready"}},
        {{"kind", "event"}, {"name", "ads-initialized"}, {"invoker", "Ads"}},
        {{"kind", "ad"}, {"op", "fetch"}, {"step", "request"}, {"placement", placement}},
        {{"kind", "ad"}, {"op", "fetch"}, {"step", "fetched"}, {"placement", placement}},
        {{"kind", "log"}, {"text", "zorva ad loaded"}},
        {{"kind", "ad"}, {"op", "present"}, {"step", "request"}, {"placement", placement}},
        {{"kind", "timescale"}, {"value", 0}},
        {{"kind", "ad"}, {"op", "present"}, {"step", "started"}},
        {{"kind", "timescale"}, {"value", 1}}, // time runs again before the listener hears of the end
        {{"kind", "ad"}, {"op", "present"}, {"step", "ended"}, {"outcome", "WATCHED"}},
        {{"kind", "pref"}, {"key", "total-ammo"}, {"value", "100"}},
        {{"kind", "var"}, {"name", "total-ammo"}, {"value", "100"}},
        {{"kind", "event"}, {"name", "ammo-earned"}, {"invoker", "AmmoOffer"}},
        {{"kind", "log"}, {"text", "ad show complete"}},
    };
    int at = 0;
    for (const Json& step : steps) {
        const int found = Find(lines, step, at);
        ASSERT_GE(found, at) << "missing, or out of order: " << step.dump();
        at = found + 1;
    }
    // The start request names the platform's game id from the variables database.
    const int start = Find(lines, {{"kind", "ad"}, {"op", "start"}});
    EXPECT_EQ(lines[static_cast<std::size_t>(start)]["outcome"], platform == "ios" ? "4710282" : "4710283");
    EXPECT_EQ(Find(lines, {{"kind", "pref"}, {"key", "last-level"}}), -1) << "the read-in writes no preference";
}

INSTANTIATE_TEST_SUITE_P(Platforms, AdsDemoTraceTest, ::testing::Values("android", "ios", "desktop"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST(AdsSettingsTest, ABadSettingsFileStopsTheRunBeforeItsFirstFrame) {
    // The command reads its settings from content/res; a broken copy is exercised through the reader's own tests,
    // so here only the option side: an unknown platform is a bad command line.
    const std::string cmd = std::string(SNIPER_EXE) + " --headless --platform windows-phone --frames 1 2>/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
