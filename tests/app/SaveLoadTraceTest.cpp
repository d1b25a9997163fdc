// Saving and loading seen from outside: one run of the SaveLoad scene saves, a second run in the same data folder
// loads, and its trace shows the saved values coming back after the scene was reopened.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both runs of a test share one folder. It is emptied when the fixture is built and removed when
// it is destroyed, so what the first Play stores there is still present for the second.
class SaveLoadTraceTest : public test::SniperRun {
protected:
    SaveLoadTraceTest() : SniperRun("saveload-trace") {}

    // Gives a key's down line and, one frame later, its up line. Each ends in a newline, so
    // results can be joined: Press(3, "H") + Press(5, "S") has H down at 3 and up at 4, then S
    // down at 5 and up at 6.
    static std::string Press(int frame, const char* key) {
        return "{\"frame\":" + std::to_string(frame) + ",\"key\":\"" + key + "\",\"state\":\"down\"}\n" +
               "{\"frame\":" + std::to_string(frame + 1) + ",\"key\":\"" + key + "\",\"state\":\"up\"}\n";
    }
};

TEST_F(SaveLoadTraceTest, ASecondRunLoadsWhatTheFirstSaved) {
    // `--now` pins the date that ends up in the saved profile, and its inner quotes keep date and
    // time one shell argument. Logs are kept because one is checked below.
    const auto first = Play("SaveLoad", 10, Press(3, "H") + Press(5, "S"),
                            "--set total-ammo=7 --set total-coins=3 --now '2024-05-01 12:00:00'", true);
    ASSERT_EQ(exitCode, 0);
    const int save = Find(first, {{"kind", "save"}, {"profile", 1}});
    ASSERT_GE(save, 0);
    EXPECT_EQ(first[static_cast<std::size_t>(save)]["frame"], 5);
    EXPECT_GE(Find(first, {{"kind", "pref"},
                           {"key", "gamedata:profiles"},
                           {"value", R"({"keys":[1],"values":[{"date":"2024-05-01 12:00:00"}]})"}}),
              0);
    EXPECT_GE(Find(first, {{"kind", "log"}, {"text", "saving the game"}}), 0) << "the save igniter";

    // Nothing is loaded until the script asks: the run starts from the declarations.
    const auto second = Play("SaveLoad", 10, Press(3, "L"), "", true);
    ASSERT_EQ(exitCode, 0);
    EXPECT_GE(
        Find(second, {{"frame", 1}, {"kind", "text"}, {"object", "HUD/ProfileDate"}, {"text", "01/05/2024 12:00"}}), 0)
        << "the profile display reads the table the first run wrote";
    // Find gives the first match, so a line for this variable in frames 0 to 3 would fail the
    // frame check.
    const int ammo = Find(second, {{"kind", "var"}, {"name", "total-ammo"}});
    ASSERT_GE(ammo, 0);
    EXPECT_EQ(second[static_cast<std::size_t>(ammo)]["frame"], 4) << "first changed by the load";
    const std::vector<Json> steps = {
        {{"frame", 3}, {"kind", "scene"}, {"op", "unload"}, {"name", "SaveLoad"}},
        {{"frame", 3}, {"kind", "scene"}, {"op", "load"}, {"name", "SaveLoad"}, {"mode", "single"}},
        {{"frame", 4}, {"kind", "active"}, {"object", "Door"}, {"active", false}},
        {{"frame", 4}, {"kind", "var"}, {"name", "total-ammo"}, {"value", "7"}},
        {{"frame", 4}, {"kind", "var"}, {"name", "total-coins"}, {"value", "3"}},
        {{"frame", 4}, {"kind", "load"}, {"profile", 1}},
        {{"frame", 5}, {"kind", "log"}, {"text", "the game was loaded"}},
    };
    // Each search begins just past the last match. Other lines may lie between two steps, but a
    // step that occurs only earlier gives -1 and fails.
    int at = 0;
    for (const Json& step : steps) {
        const int found = Find(second, step, at);
        ASSERT_GE(found, at) << "missing, or out of order: " << step.dump();
        at = found + 1;
    }
    EXPECT_EQ(Find(second, {{"kind", "log"}, {"level", "error"}}), -1);
}

} // namespace
