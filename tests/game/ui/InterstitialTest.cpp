// Interstitials between levels, kept fair: never after the first level, never two levels running.
#include "tests/game/ui/UiFixture.h"

#include "game/ui/GameProgress.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class InterstitialTest : public test::UiFixture {
protected:
    /// Plays level `n` to its win (its last zombie down) until the next level loads; whether an ad was asked for
    /// on the way.
    bool Win(int n, bool adLoaded = true) {
        EXPECT_TRUE(Load("Level_" + std::to_string(n)));
        Frames(150); // the level's ad is fetched meanwhile
        SetGlobal(GameNames::ADS_LOADED, adLoaded);
        TakeJournal();
        Dispatch(GameNames::ENEMY_SHOT);
        const std::string next = "scene Level_" + std::to_string(n + 1);
        bool asked = false;
        for (int i = 0; i < 900; ++i) {
            Frames(1);
            const std::vector<std::string> lines = TakeJournal();
            asked = asked || std::find(lines.begin(), lines.end(), "ad present request " + Placement()) != lines.end();
            if (std::find(lines.begin(), lines.end(), next) != lines.end()) return asked;
        }
        ADD_FAILURE() << "level " << n + 1 << " never loaded";
        return asked;
    }
};

TEST_F(InterstitialTest, AtMostOneEveryTwoLevelsAndNoneAfterTheFirst) {
    std::vector<int> after;
    for (int n = 1; n <= 6; ++n)
        if (Win(n)) after.push_back(n);
    EXPECT_EQ(after, (std::vector<int>{2, 4, 6}));
}

TEST_F(InterstitialTest, AnAdThatWasNotReadyIsOwedToTheNextLevel) {
    EXPECT_FALSE(Win(1));
    EXPECT_FALSE(Win(2, false)) << "due, but nothing loaded: the level loads at once";
    EXPECT_EQ(GameProgress::LevelsSinceInterstitial(W()), 2);
    EXPECT_TRUE(Win(3));
    EXPECT_EQ(GameProgress::LevelsSinceInterstitial(W()), 0);
    EXPECT_FALSE(Win(4));
}

} // namespace
