// A zombie reaches its victim: the level says so and offers one tap to play it again, or a level already reached.
#include "tests/game/ui/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::ElementsAre;

class FailureScreenTest : public test::UiFixture {
protected:
    /// Frames until the failure screen shows (at most `limit`); how many it took.
    int UntilFailureShown(int limit = 300) {
        int frames = 0;
        while (!Shown("RetryButton") && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    bool Open(int level) const {
        return Get("LevelFlow/FailureScreen/FailurePanel/Levels/Level" + std::to_string(level) + "Button")
            .GetComponent<eng::Button>()
            ->interactable;
    }
};

TEST_F(FailureScreenTest, AVictimReachedSaysWhatHappenedAndRetryPlaysTheLevelAgain) {
    Play("Level_1");
    // As the victim's reach volume raises it when a zombie walks in.
    Dispatch(GameNames::LEVEL_LOST, &Get("Zombies/Zombie1/Body"));
    TakeJournal();
    const int frames = UntilFailureShown();
    EXPECT_NEAR(frames, 90, 3) << "a moment to see it happen first";
    EXPECT_EQ(Get("LevelFlow/FailureScreen/FailurePanel/Choice/Message").GetComponent<eng::Text>()->text,
              "A zombie reached its victim.");
    EXPECT_TRUE(Shown("LevelSelectButton"));
    EXPECT_FALSE(W().Paused()) << "nothing to wait for: the level is over";

    Press("RetryButton");
    Frames(1);
    EXPECT_THAT(TakeJournal("scene"), ElementsAre("scene Level_1"));
    EXPECT_FALSE(Shown("RetryButton"));
    Frames(40);
    EXPECT_TRUE(Shown("PlayButton")) << "the level from its start";
}

TEST_F(FailureScreenTest, LevelSelectOffersTheLevelsReachedAndKeepsTheFurthestOpen) {
    prefs->SetFloat(GameNames::LAST_LEVEL, 4.0f);
    Play("Level_4");
    Dispatch(GameNames::LEVEL_LOST);
    ASSERT_LT(UntilFailureShown(), 300);
    Press("LevelSelectButton");
    Frames(1);
    ASSERT_TRUE(Shown("Level1Button"));
    EXPECT_FALSE(Shown("RetryButton"));
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(Open(level), level <= 4) << "level " << level;

    TakeJournal();
    Press("Level6Button");
    Frames(1);
    EXPECT_THAT(TakeJournal("scene"), ::testing::IsEmpty()) << "a level not reached stays shut";

    Press("Level2Button");
    Frames(1);
    EXPECT_THAT(TakeJournal("scene"), ElementsAre("scene Level_2"));
    EXPECT_EQ(prefs->GetFloat(GameNames::LAST_LEVEL), 2.0f) << "the level to play, for the level screen and Boot";
    EXPECT_EQ(prefs->GetInt(GameNames::PROGRESS_HIGHEST_LEVEL), 4);

    // Losing the replayed level still offers the later ones.
    Frames(40);
    Press("PlayButton");
    Frames(2);
    EXPECT_EQ(Number(GameNames::LAST_LEVEL), 2.0f);
    Dispatch(GameNames::LEVEL_LOST);
    ASSERT_LT(UntilFailureShown(), 300);
    Press("LevelSelectButton");
    Frames(1);
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(Open(level), level <= 4) << "level " << level;
    Press("LevelSelectBackButton");
    Frames(1);
    EXPECT_TRUE(Shown("RetryButton"));
}

} // namespace
