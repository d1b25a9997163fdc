// The whole game from an empty data folder: the bot plays the seven levels through the input path, and the
// store remembers where it got to.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class GameBotTest : public test::SniperRun {
protected:
    GameBotTest() : SniperRun("game-bot") {}

    std::vector<Json> PlayGame() { return Play("Boot", 40000, "", "--bot --seed 1"); }

    static std::vector<std::string> Loads(const std::vector<Json>& lines) {
        std::vector<std::string> out;
        for (const Json& l : lines)
            if (l["kind"] == "scene" && l["op"] == "load") out.push_back(l["name"]);
        return out;
    }
};

TEST_F(GameBotTest, TheBotWinsEveryLevelInOrderSpendingOneRoundAShot) {
    const auto lines = PlayGame();
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Loads(lines), (std::vector<std::string>{"Boot", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5",
                                                      "Level_6", "Level_7", "Level_8"}));
    int level = 1;
    int won = 0;
    int ammo = 50;
    for (const Json& l : lines) {
        if (l["kind"] == "event" && l["name"] == "enemy-shot") ++won;
        // The counter moves with every write, whatever its value, so the writes have to be 2, 3
        // and on to 8; a level stored twice or skipped fails.
        if (l["kind"] == "pref" && l["key"] == "last-level") {
            EXPECT_EQ(l["value"], std::to_string(++level));
        }
        // Likewise 49 down to 37, one write a round: a reward, or a write that leaves the count as
        // it was, would break the row.
        if (l["kind"] == "pref" && l["key"] == "total-ammo") {
            EXPECT_EQ(l["value"], std::to_string(--ammo));
        }
    }
    EXPECT_EQ(won, 7) << "one level won each";
    EXPECT_EQ(level, 8);
    EXPECT_EQ(ammo, 50 - 13) << "thirteen zombies, thirteen rounds";
}

TEST_F(GameBotTest, ASecondRunStartsAtTheLevelTheStoreNames) {
    // Played for the store it leaves in the data folder, which the second run reads.
    ASSERT_FALSE(PlayGame().empty());
    const auto again = Play("Boot", 120, "");
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Loads(again), (std::vector<std::string>{"Boot", "Level_8"})) << "all finished: the congratulations";
}

TEST_F(GameBotTest, ARunKilledInMidLevelResumesAtThatLevel) {
    // The bot plays in the background; once it is past level 2 the process is killed outright.
    const std::filesystem::path trace = dir / "killed.jsonl";
    // The shell polls the trace about once a millisecond until Level_3 turns up, at most 20000
    // times, so that a run which never gets there cannot hang the test. Signal 9 cannot be caught,
    // so the game has no chance to save on the way out. The final wait makes sure the process has
    // ended before its files are read.
    const std::string cmd =
        "sh -c '" + std::string(SNIPER_EXE) + " --headless --bot --seed 1 --data-dir " + (dir / "data").string() +
        " --trace " + trace.string() + " >/dev/null 2>&1 & pid=$!; n=0; while ! grep -q Level_3 " + trace.string() +
        " 2>/dev/null && [ $n -lt 20000 ]; do sleep 0.001; n=$((n+1)); done; kill -9 $pid; wait $pid'";
    // The command's own status is that of a killed process, so only -1, when no shell could be
    // started, counts as a failure.
    ASSERT_NE(std::system(cmd.c_str()), -1);
    std::vector<std::string> loaded;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // The kill may cut the last line short. With exceptions off the parser returns a discarded
        // value for it, and the line is passed over.
        const Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded() && j["kind"] == "scene" && j["op"] == "load") loaded.push_back(j["name"]);
    }
    ASSERT_FALSE(loaded.empty());
    // Taken from the trace and not assumed to be Level_3, since the bot may have gone further
    // before the signal landed.
    const std::string inProgress = loaded.back();
    ASSERT_NE(inProgress, "Level_8") << "killed before the end";
    const auto again = Play("Boot", 60, "");
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Loads(again), (std::vector<std::string>{"Boot", inProgress}));
}

} // namespace
