// The pause menu seen from the player's side: Escape, the HUD's button and the window losing focus pause the
// level, and while it is paused nothing of the game moves on, the kill camera's real-time wait included.
#include "tests/game/ui/UiFixture.h"

#include "game/bullettime/Bullet.h"
#include "game/ui/GamePause.h"
#include "game/ui/PauseMenu.h"

#include <gmock/gmock.h>

namespace {

// Drives the pause through Escape, button presses and focus notices, then checks it on the world's
// clocks, the time scale and what is on the screen. A press or key acts during the frame that
// follows it, and a frame that began paused does not move the clocks, so game time moves again one
// frame after the resume. The menu is one of several possible holders of the pause: the game runs
// again when the last of them lets go. Pausing does not touch the time scale, which belongs to the
// slow motion.
class PauseMenuTest : public test::UiFixture {
protected:
    bool MenuShown() const { return Shown("ResumeButton"); }
    double GameTime() const { return world->GetTime().time; }
    // Runs free of the slow motion but, unlike a wall clock, stops with the pause; the kill
    // camera's wait counts on it.
    double RealTime() const { return world->GetTime().realTime; }
};

TEST_F(PauseMenuTest, EscapeOpensTheMenuAndGameTimeStandsStillUntilThePlayerResumes) {
    Play("Level_1");
    EXPECT_TRUE(GamePause::TakesBackKey(W()));
    Tap(eng::Key::Escape);
    Frames(1);
    ASSERT_TRUE(MenuShown());
    EXPECT_TRUE(W().Paused());
    const double game = GameTime();
    const double real = RealTime();
    Frames(120);
    EXPECT_EQ(GameTime(), game);
    EXPECT_EQ(RealTime(), real);

    Press("ResumeButton");
    // The first frame takes the press and still counts as paused; the clock moves in the second.
    Frames(2);
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(W().Paused());
    EXPECT_GT(GameTime(), game);
}

TEST_F(PauseMenuTest, EscapeStepsBackOneScreenAtATime) {
    Play("Level_1");
    Press("PauseButton");
    Frames(1);
    ASSERT_TRUE(MenuShown()) << "the HUD's button opens it too";
    Press("SettingsButton");
    Frames(1);
    EXPECT_TRUE(Shown("SettingsBackButton"));
    EXPECT_FALSE(MenuShown());
    Tap(eng::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Shown("SettingsBackButton"));
    EXPECT_TRUE(MenuShown()) << "from the settings back to the menu";
    EXPECT_TRUE(W().Paused());
    Tap(eng::Key::Escape);
    Frames(1);
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(W().Paused()) << "from the menu back to the game";
}

TEST_F(PauseMenuTest, APausedKillCameraGoesOnFromWhereItWas) {
    ASSERT_TRUE(Load("Range"));
    Frames(2);
    for (int shot = 0; shot < 3; ++shot) {
        Press("ShootButton");
        Frames(2);
    }
    int cut = 0;
    while (Number(GameNames::LEVEL_ENEMY_COUNT) > 0.0f && cut < 600) {
        Frames(1);
        ++cut;
    }
    ASSERT_LT(cut, 600) << "the kill camera cut to the zombie";
    ASSERT_EQ(W().TimeScale(), 0.2f);
    eng::SceneObject& shooter = Get("Player/Shooter");
    ASSERT_FALSE(shooter.ActiveSelf());

    // A second of the three the zombie-side view lasts (the press's frame the last of it), then five seconds paused.
    Frames(59);
    Press("PauseButton");
    Frames(1);
    ASSERT_TRUE(W().Paused());
    const eng::Vector3 bullet = Get("Bullet").GetTransform().Position();
    const double real = RealTime();
    // Five seconds is longer than the two left of the view, so a wait that ran on through the
    // pause would have ended by now.
    Frames(300);
    EXPECT_EQ(RealTime(), real);
    EXPECT_EQ(Get("Bullet").GetTransform().Position(), bullet) << "the bullet hangs in the air";
    EXPECT_FALSE(shooter.ActiveSelf()) << "still in the kill camera";
    EXPECT_EQ(W().TimeScale(), 0.2f) << "the slow motion is the sequence's, left alone";

    Tap(eng::Key::Escape);
    Frames(1); // resumed during it: the frame began paused
    ASSERT_FALSE(W().Paused());
    int rest = 0;
    // At 60 frames a second the two seconds left make 120 frames; counted in game time at a scale
    // of 0.2 they would take 600.
    while (!shooter.ActiveSelf() && rest < 600) {
        Frames(1);
        ++rest;
    }
    EXPECT_EQ(rest, 120) << "the two seconds left of the view, no more and no less";
    EXPECT_EQ(W().TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, LosingFocusOpensTheMenuAndOnlyThePlayerResumes) {
    Play("Level_1");
    GamePause::OnFocusChanged(W(), false);
    Frames(1);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(W().Paused());
    GamePause::OnFocusChanged(W(), true);
    Frames(30);
    EXPECT_TRUE(W().Paused()) << "back in focus, the game waits for the player";
    Press("ResumeButton");
    Frames(1);
    EXPECT_FALSE(W().Paused());
}

TEST_F(PauseMenuTest, WithoutAPauseMenuLosingFocusPausesUntilItComesBack) {
    ASSERT_TRUE(Load("Flow"));
    Frames(1);
    EXPECT_FALSE(GamePause::TakesBackKey(W())) << "Escape stays the frontend's";
    GamePause::OnFocusChanged(W(), false);
    // A second notice of the same loss must not add a second hold, because a single return of
    // focus has to release the game.
    GamePause::OnFocusChanged(W(), false);
    const double game = GameTime();
    Frames(30);
    EXPECT_TRUE(W().Paused());
    EXPECT_EQ(GameTime(), game);
    GamePause::OnFocusChanged(W(), true);
    Frames(1);
    EXPECT_FALSE(W().Paused());
}

TEST_F(PauseMenuTest, RestartLeavesThePauseAndTheSlowMotionBehind) {
    ASSERT_TRUE(Load("Range"));
    Frames(2);
    W().SetTimeScale(0.2f); // as the kill camera leaves it
    Press("PauseButton");
    Frames(1);
    Press("RestartButton");
    // Drops what was journalled so far, so that the scene line checked below comes from the
    // restart's frame.
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal("scene"), ::testing::ElementsAre("scene Range"));
    EXPECT_FALSE(W().Paused());
    EXPECT_EQ(W().TimeScale(), 1.0f);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(GamePause::Count(PauseHold::Menu), 0);
}

TEST_F(PauseMenuTest, TheGameWaitsForTheLastScreenThatHoldsIt) {
    Play("Level_1");
    SetGlobal(GameNames::TOTAL_AMMO, 0.0f);
    Press("ShootButton");
    Frames(2);
    ASSERT_TRUE(Shown("NoThanksButton")) << "the ammunition offer";
    EXPECT_TRUE(W().Paused());
    Tap(eng::Key::Escape);
    Frames(1);
    ASSERT_TRUE(MenuShown()) << "above the offer";
    // Two holds are up here, the offer's and the menu's: resuming takes away the menu's, and
    // answering the offer takes away the other.
    Press("ResumeButton");
    Frames(1);
    EXPECT_TRUE(W().Paused()) << "the offer still waits for an answer";
    Press("NoThanksButton");
    Frames(1);
    EXPECT_FALSE(W().Paused());
}

} // namespace
