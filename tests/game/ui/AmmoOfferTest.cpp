// Out of ammunition, the player chooses: an ad for 50 rounds, or not.
#include "tests/game/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace {

class AmmoOfferTest : public test::UiFixture {
protected:
    /// Level_1 under way with its last round spent.
    void EmptyHanded() {
        Play("Level_1");
        // The total is set to 0 directly, so the press that follows tries to fire with nothing
        // left, which brings up the offer.
        SetGlobal(GameNames::TOTAL_AMMO, 0.0f);
        Press("ShootButton");
        Frames(2);
    }
};

TEST_F(AmmoOfferTest, DecliningLeavesNoAmmunitionAndTheOfferComesBackAtTheNextPress) {
    EmptyHanded();
    ASSERT_TRUE(Shown("WatchAdButton"));
    EXPECT_TRUE(W().Paused()) << "the game waits for the answer";
    const double game = W().GetTime().time;
    Frames(30);
    // Exact equality holds because game time must not advance at all over the 30 frames.
    EXPECT_EQ(W().GetTime().time, game);
    // Drops the lines written so far, so the later check for ads covers only what follows the
    // refusal.
    TakeJournal();

    Press("NoThanksButton");
    Frames(1);
    EXPECT_FALSE(Shown("WatchAdButton"));
    EXPECT_FALSE(W().Paused());
    Frames(30);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 0.0f);
    EXPECT_FALSE(prefs->HasKey(GameNames::TOTAL_AMMO));
    EXPECT_THAT(TakeJournal("ad present"), ::testing::IsEmpty()) << "no ad asked for";

    Press("ShootButton");
    Frames(2);
    EXPECT_TRUE(Shown("WatchAdButton"));
}

TEST_F(AmmoOfferTest, AcceptingShowsTheAdAndGivesFiftyRounds) {
    FetchAd();
    EmptyHanded();
    ASSERT_TRUE(Shown("WatchAdButton"));
    Press("WatchAdButton");
    Frames(2);
    EXPECT_FALSE(Shown("WatchAdButton"));
    EXPECT_FALSE(W().Paused()) << "the offer let go; the ad holds the game itself";
    ASSERT_TRUE(ads->Presenting());
    // The ad stops the game through the time scale, not through the pause state, so the two are
    // checked separately.
    EXPECT_EQ(W().TimeScale(), 0.0f);
    EXPECT_TRUE(audio.Muted());
    FramesUntilAdEnded();
    Frames(1);
    // The count started at 0, so 50 is exactly the reward; the next line checks that it also
    // reached the preference store.
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 50.0f);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_AMMO), 50.0f);
    EXPECT_THAT(TakeJournal("event"), ::testing::Contains("event ammo-earned LevelFlow/AmmoOffer"));
    EXPECT_EQ(W().TimeScale(), 1.0f);
    EXPECT_FALSE(audio.Muted());
}

} // namespace
