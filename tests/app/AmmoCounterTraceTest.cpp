// The HUD's ammunition counter seen from outside: Range played from an input script, the counter's new text
// shown inside each shot's write of "total-ammo".
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

class AmmoCounterTraceTest : public test::SniperRun {
protected:
    AmmoCounterTraceTest() : SniperRun("ammo-counter-trace") {}
};

TEST_F(AmmoCounterTraceTest, TheCounterFallsWithEachShot) {
    const auto lines = Play("Range", 120,
                            "{\"frame\":10,\"press\":\"ShootButton\"}\n{\"frame\":20,\"press\":\"ShootButton\"}\n"
                            "{\"frame\":30,\"press\":\"ShootButton\"}\n");
    ASSERT_EQ(exitCode, 0);
    std::vector<std::string> shown;
    for (const Json& l : lines)
        if (l["kind"] == "text" && l["object"] == "HUD/AmmoCounter") shown.push_back(l["text"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"AMMO 50", "AMMO 49", "AMMO 48", "AMMO 47"}));
    EXPECT_EQ(lines[static_cast<std::size_t>(Find(lines, {{"kind", "text"}, {"text", "AMMO 50"}}))]["frame"], 0);
    for (const char* left : {"49", "48", "47"}) {
        SCOPED_TRACE(left);
        const int var = Find(lines, {{"kind", "var"}, {"name", "total-ammo"}, {"value", left}});
        ASSERT_GE(var, 1);
        // The counter listens to the variable; the trace observes it after its listeners.
        const Json& before = lines[static_cast<std::size_t>(var) - 1];
        EXPECT_EQ(before["kind"], "text") << "shown inside the write that changed it";
        EXPECT_EQ(before["text"], std::string("AMMO ") + left);
        EXPECT_EQ(before["frame"], lines[static_cast<std::size_t>(var)]["frame"]);
    }
}

TEST_F(AmmoCounterTraceTest, ASetBeforeTheFirstFrameIsShown) {
    const auto lines = Play("Range", 5, "", "--set total-ammo=0");
    ASSERT_EQ(exitCode, 0);
    const int shown = Find(lines, {{"kind", "text"}, {"object", "HUD/AmmoCounter"}, {"text", "AMMO 0"}});
    ASSERT_GE(shown, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(shown)]["frame"], 0);
}

} // namespace
