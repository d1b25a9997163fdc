// The game's screens seen from outside: what the player sets in one run is there in the next, Escape pauses, and
// the bot takes the ammunition offer and plays on.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs whole levels with scripted input or with the bot and checks the JSON lines of the trace
// they leave. Play returns those lines and sets exitCode, which is asserted first because the
// trace of a failed run proves little. Find gives the index of a match from its start index on, or
// -1, so comparing two indices checks the order of events. The settings test calls Play twice and
// relies on what the first run saved reaching the second.
class GameScreensTraceTest : public test::SniperRun {
protected:
    GameScreensTraceTest() : SniperRun("game-screens") {}

    /// The last text the trace shows on the object at `path`, or "?".
    static std::string LastText(const std::vector<Json>& lines, const std::string& path) {
        // Later matches overwrite earlier ones, so a label set in one language and then in another
        // gives the second. The kind is tested first, so object and text are read from text lines
        // only.
        std::string text = "?";
        for (const Json& l : lines)
            if (l["kind"] == "text" && l["object"] == path) text = l["text"];
        return text;
    }
    /// Input lines that open the settings from the pause menu, from `frame` on.
    static std::string OpenSettings(int frame) {
        // OpenSettings(5) writes frames 5, 6 and 8. Lines appended to it must start at frame + 3
        // or later, because the script parser refuses falling frame numbers.
        return "{\"frame\":" + std::to_string(frame) + ",\"key\":\"Escape\",\"state\":\"down\"}\n" +
               "{\"frame\":" + std::to_string(frame + 1) + ",\"key\":\"Escape\",\"state\":\"up\"}\n" +
               "{\"frame\":" + std::to_string(frame + 3) + ",\"press\":\"SettingsButton\"}\n";
    }
    static constexpr const char* SETTINGS = "LevelFlow/PauseMenu/Settings/";
};

TEST_F(GameScreensTraceTest, SettingsChosenInOneRunAreThereInTheNext) {
    const auto first = Play("Level_1", 30,
                            OpenSettings(5) + "{\"frame\":10,\"press\":\"LeftHandedToggle\"}\n"
                                              "{\"frame\":12,\"slider\":\"AimSensitivitySlider\",\"value\":2}\n"
                                              "{\"frame\":14,\"press\":\"LanguageButton\"}\n"
                                              "{\"frame\":16,\"slider\":\"MusicVolumeSlider\",\"value\":0.5}\n");
    ASSERT_EQ(exitCode, 0);
    // The values are matched as strings, so a change in how a number is written to the prefs fails
    // here too.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"settings-left-handed", "1"},
                                                                                     {"settings-aim-sensitivity", "2"},
                                                                                     {"settings-language", "Russian"},
                                                                                     {"settings-volume-music", "0.5"}})
        EXPECT_GE(Find(first, {{"kind", "pref"}, {"key", key}, {"value", value}}), 0) << key;

    // After the level screen has shown its button: the pause stops its clock too.
    const auto second = Play("Level_1", 50, OpenSettings(40));
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(LastText(second, std::string(SETTINGS) + "LeftHanded/LeftHandedToggle/Label"), "ВКЛ");
    // The stored "2" and "0.5" come back through the screen's own formatting: two decimals with an
    // x, and a percentage.
    EXPECT_EQ(LastText(second, std::string(SETTINGS) + "AimSensitivity/Value"), "2.00x");
    EXPECT_EQ(LastText(second, std::string(SETTINGS) + "MusicVolume/Value"), "50%");
    EXPECT_EQ(LastText(second, std::string(SETTINGS) + "Language/LanguageButton/Label"), "Русский");
    EXPECT_EQ(LastText(second, "LevelScreen/PlayButton/Label"), "ИГРАТЬ") << "the level starts in Russian";
    EXPECT_EQ(Find(second, {{"kind", "pref"}}), -1) << "nothing written by merely looking";
}

TEST_F(GameScreensTraceTest, EscapePausesAndResumesWithATraceLineEach) {
    // The release in frame 6 makes frame 20 a second press of the key instead of one long hold.
    const auto lines = Play("Level_1", 40,
                            "{\"frame\":5,\"key\":\"Escape\",\"state\":\"down\"}\n"
                            "{\"frame\":6,\"key\":\"Escape\",\"state\":\"up\"}\n"
                            "{\"frame\":20,\"key\":\"Escape\",\"state\":\"down\"}\n");
    ASSERT_EQ(exitCode, 0);
    EXPECT_GE(Find(lines, {{"frame", 5}, {"kind", "pause"}, {"paused", true}}), 0);
    EXPECT_GE(Find(lines, {{"frame", 20}, {"kind", "pause"}, {"paused", false}}), 0);
}

TEST_F(GameScreensTraceTest, TheBotTakesTheAmmunitionOfferAndWinsTheLevel) {
    // 4000 frames are about 67 seconds at the default step of 1/60, and the fixed seed is there to
    // keep the bot's run repeatable.
    const auto lines = Play("tests/app/fixtures/OneRoundLeft.json", 4000, "", "--bot --seed 3");
    ASSERT_EQ(exitCode, 0);
    const int empty = Find(lines, {{"kind", "event"}, {"name", "no-ammo-left"}});
    ASSERT_GE(empty, 0) << "half a round: one shot, then none";
    // The search starts at the empty magazine, so an earlier showing of the panel cannot match. A
    // miss gives -1, which is below empty and fails the comparison further down.
    const int offered =
        Find(lines, {{"kind", "active"}, {"object", "LevelFlow/AmmoOffer/AmmoOfferPanel"}, {"active", true}}, empty);
    const int earned = Find(lines, {{"kind", "event"}, {"name", "ammo-earned"}}, empty);
    const int won = Find(lines, {{"kind", "event"}, {"name", "enemy-shot"}}, earned);
    EXPECT_GT(offered, empty);
    EXPECT_GT(earned, offered);
    // 0.5 - 1 + 50 = 49.5: the count goes below zero on the last shot and is not reset to 0 before
    // the 50 are added.
    EXPECT_GE(Find(lines, {{"kind", "pref"}, {"key", "total-ammo"}, {"value", "49.5"}}, offered), 0) << "50 more";
    EXPECT_GT(won, earned) << "and plays the level out";
    EXPECT_GE(Find(lines, {{"kind", "scene"}, {"op", "load"}, {"name", "Level_5"}}, won), 0);
}

} // namespace
