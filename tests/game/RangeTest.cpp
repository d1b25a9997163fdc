#include "tests/game/support/GameFixture.h"

#include "game/bullettime/Bullet.h"
#include "game/common/GameNames.h"

#include "framework/characters/Character.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// The shooting range scene of the game's content, played through taps on its fire button.
class RangeTest : public test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load("Range"));
        Frames(2);
        TakeJournal();
    }

    /// A tap on the fire button, then the frame that latches it and the frame that fires.
    void Fire() {
        Press("ShootButton");
        Frames(2);
    }

    static eng::SceneObject* EnemyGameObject() {
        const auto value = Tavrin::Variables::VariablesManager::GetGlobal(GameNames::ENEMY_OBJECT);
        return value.Is<eng::Ref<eng::SceneObject>>() ? value.As<eng::Ref<eng::SceneObject>>().Get() : nullptr;
    }
};

TEST_F(RangeTest, ThreeShotsDownTheSightLineKillEveryZombieTheLastInBulletTime) {
    eng::LogCapture log(W().GetLog());

    Fire();
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 49.0f);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_AMMO), 49.0f);
    EXPECT_EQ(EnemyGameObject(), Find("Zombies/Zombie1/Body"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 2.0f);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("audio play shot Tavrin.Audio.AudioManager(singleton)/sound2D_1", "pref total-ammo 49",
                            "var total-ammo 49", "var enemy-gameobject Body", "var level-enemy-count 2",
                            "audio stop groan Zombies/Zombie1/Body", "audio play death Zombies/Zombie1/Body",
                            "event enemy-shot-but-continue Zombies/Zombie1/Body"));

    // The first zombie lies as a ragdoll without its capsule, so the next shot passes it.
    Fire();
    EXPECT_EQ(EnemyGameObject(), Find("Zombies/Zombie2/Body"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 1.0f);
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot-but-continue Zombies/Zombie2/Body"));

    Fire();
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 47.0f);
    EXPECT_EQ(EnemyGameObject(), Find("Zombies/Zombie3/Body"));
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-will-die-soon Zombies/Zombie3/Body"));
    eng::SceneObject* bullet = Find("Bullet");
    ASSERT_NE(bullet, nullptr) << "the far zombie gets a bullet";
    ASSERT_NE(bullet->GetComponent<Bullet>(), nullptr);
    auto& zombie = *Get("Zombies/Zombie3/Body").GetComponent<Tavrin::Characters::Character>();
    EXPECT_FALSE(zombie.animator->animator->Enabled()) << "frozen until the bullet arrives";
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 1.0f);

    // The bullet-time sequence reports the kill when the bullet comes near, and slows time.
    int frames = 0;
    while (Number(GameNames::LEVEL_ENEMY_COUNT) == 1.0f && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 600) << "the bullet never reported";
    // Earlier sounds ended meanwhile; the cut's frame ends the journal.
    const std::vector<std::string> lines = TakeJournal();
    const auto arrival = std::find(lines.begin(), lines.end(), "var level-enemy-count 0");
    EXPECT_THAT(std::vector<std::string>(arrival, lines.end()),
                ElementsAre("var level-enemy-count 0", "audio stop groan Zombies/Zombie3/Body",
                            "audio play death Zombies/Zombie3/Body", "event enemy-shot Zombies/Zombie3/Body",
                            "active Zombies/Zombie3/Body/AfterCam true"));
    EXPECT_TRUE(zombie.IsRagdoll());
    EXPECT_EQ(W().TimeScale(), 0.2f);
    EXPECT_FALSE(Get("Player/Shooter").ActiveSelf()) << "the sequence holds the controls";
    EXPECT_EQ(cameras.Shown(), Get("BulletTime/Camera").GetComponent<eng::Camera>());

    // The bullet flies on past the zombie and does not report again.
    Frames(30);
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << log.Entries().front().text;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << log.Entries().front().text;
}

TEST_F(RangeTest, WithoutAmmunitionAPressOnlyClicksAndTellsTheLevel) {
    SetGlobal(GameNames::TOTAL_AMMO, 0);
    TakeJournal();

    Fire();
    EXPECT_THAT(TakeJournal(), ElementsAre("audio play empty Player/Shooter", "event no-ammo-left Player/Shooter"));
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 0.0f);
    EXPECT_FALSE(prefs->HasKey(GameNames::TOTAL_AMMO));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 3.0f);
    EXPECT_EQ(EnemyGameObject(), nullptr);
}

TEST_F(RangeTest, TheZoomSliderNarrowsTheMainView) {
    auto& camera = *Get("Player/Camera").GetComponent<eng::Camera>();
    EXPECT_EQ(camera.fieldOfView, 60.0f);
    Slide("ZoomSlider", 30.0f);
    Frames(3);
    EXPECT_NEAR(camera.fieldOfView, 30.0f, 0.2f) << "60 minus the slider's value";
    EXPECT_TRUE(Get("Player/Camera").GetComponent<eng::Animator>()->GetBool("Scope"));
    EXPECT_THAT(TakeJournal("event"), IsEmpty());
}

} // namespace

namespace {

/// Range before its first frame: its start script runs then.
class RangeStartTest : public test::GameFixture {};

TEST_F(RangeStartTest, TheStartScriptsBoundEventsRestoreTimeAndSwitchOnTheScopeView) {
    ASSERT_TRUE(Load("Range"));
    W().SetTimeScale(0.5f); // left over from a slow-motion sequence
    eng::SceneObject& view = Get("Player/Camera/ScopeView");
    EXPECT_FALSE(view.ActiveSelf());
    Frames(1);
    EXPECT_EQ(W().TimeScale(), 1.0f) << "onExecute: TimeScaleController.SpeedUpTime";
    EXPECT_TRUE(view.ActiveSelf()) << "onFinish: Scope.EnablePostProcessing";
}

} // namespace
