// Without a shot fired, every level is lost: once PLAY is pressed each zombie walks to its victim, reaches it
// within about a minute, and a level starts again.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LevelLostTest : public test::SniperRun, public ::testing::WithParamInterface<int> {
protected:
    LevelLostTest() : SniperRun("level-lost") {}
};

TEST_P(LevelLostTest, AZombieReachesItsVictimWithinAMinuteAndTheLevelStartsAgain) {
    const std::string level = "Level_" + std::to_string(GetParam());
    // 47 s: PLAY at frame 40, a victim reached, the failure screen, then RETRY.
    const auto lines = Play(level, 2800,
                            R"({"frame":40,"press":"PlayButton"})"
                            "\n"
                            R"({"frame":2700,"press":"RetryButton"})"
                            "\n");
    ASSERT_EQ(exitCode, 0);
    const int play = Find(lines, {{"kind", "active"}, {"object", "Zombies"}, {"active", true}});
    ASSERT_GE(play, 0) << "PLAY lets the zombies go";
    const int lost = Find(lines, {{"kind", "event"}, {"name", "level-lost"}}, play);
    ASSERT_GE(lost, 0);
    const std::string invoker = lines[static_cast<std::size_t>(lost)]["invoker"];
    EXPECT_EQ(invoker.rfind("Zombies/Zombie", 0), 0u) << invoker;
    const int walked = lines[static_cast<std::size_t>(lost)]["frame"].get<int>() -
                       lines[static_cast<std::size_t>(play)]["frame"].get<int>();
    EXPECT_GT(walked, 20 * 60) << "not so soon that a player has no time";
    EXPECT_LT(walked, 60 * 60);
    const int failed =
        Find(lines, {{"kind", "active"}, {"object", "LevelFlow/FailureScreen/FailurePanel"}, {"active", true}}, lost);
    ASSERT_GE(failed, 0) << "the failure screen says what happened";
    EXPECT_GE(Find(lines, {{"kind", "scene"}, {"op", "load"}, {"name", level}}, failed), 0) << "RETRY: the same level";
    EXPECT_LT(Find(lines, {{"kind", "event"}, {"name", "enemy-shot"}}), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLostTest, ::testing::Range(1, 8), [](const ::testing::TestParamInfo<int>& level) {
    return "Level_" + std::to_string(level.param);
});

} // namespace
