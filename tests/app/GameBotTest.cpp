// The whole game from an empty data folder: the bot plays the seven levels through the input path, and the
// store remembers where it got to.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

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
        if (l["kind"] == "pref" && l["key"] == "last-level") {
            EXPECT_EQ(l["value"], std::to_string(++level));
        }
        if (l["kind"] == "pref" && l["key"] == "total-ammo") {
            EXPECT_EQ(l["value"], std::to_string(--ammo));
        }
    }
    EXPECT_EQ(won, 7) << "one level won each";
    EXPECT_EQ(level, 8);
    EXPECT_EQ(ammo, 50 - 13) << "thirteen zombies, thirteen rounds";
}

TEST_F(GameBotTest, ASecondRunStartsAtTheLevelTheStoreNames) {
    ASSERT_FALSE(PlayGame().empty());
    const auto again = Play("Boot", 120, "");
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Loads(again), (std::vector<std::string>{"Boot", "Level_8"})) << "all finished: the congratulations";
}

} // namespace
