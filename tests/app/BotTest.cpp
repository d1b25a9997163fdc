// The bot plays through the input a player makes: aimed at zombies that stand off the screen's centre, it turns
// to each and kills all three, one round a kill, the same way for the same seed.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BotTest : public test::SniperRun {
protected:
    BotTest() : SniperRun("bot") {}

    std::vector<Json> PlayBot(int seed) {
        std::filesystem::remove_all(dir / "data");
        return Play("tests/app/fixtures/BotRange.json", 1500, "", "--bot --seed " + std::to_string(seed));
    }

    static std::vector<std::string> Events(const std::vector<Json>& lines) {
        std::vector<std::string> out;
        for (const Json& l : lines)
            if (l["kind"] == "event")
                out.push_back(l["name"].get<std::string>() + " " + l["invoker"].get<std::string>());
        return out;
    }
};

TEST_F(BotTest, TurnsToEachZombieAndKillsThemAllWithOneRoundEach) {
    const auto lines = PlayBot(1);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Events(lines),
              (std::vector<std::string>{"enemy-shot-but-continue Zombies/Zombie1/Body",
                                        "enemy-shot-but-continue Zombies/Zombie2/Body",
                                        "enemy-will-die-soon Zombies/Zombie3/Body", "enemy-shot Zombies/Zombie3/Body"}))
        << "nearest first, the last from afar";
    EXPECT_GE(Find(lines, {{"kind", "pref"}, {"key", "total-ammo"}, {"value", "47"}}), 0);
    EXPECT_LT(Find(lines, {{"kind", "pref"}, {"key", "total-ammo"}, {"value", "46"}}), 0) << "no round wasted";
}

TEST_F(BotTest, TheSameSeedPlaysTheSameGame) {
    const auto first = PlayBot(7);
    const auto second = PlayBot(7);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(Events(first).empty());
}

} // namespace
