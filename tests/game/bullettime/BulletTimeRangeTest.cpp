#include "tests/game/support/GameFixture.h"

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/common/GameNames.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// The shooting range of the game's content, played through taps on its fire button. Besides the game's journal,
/// destroyed objects are written as "destroy PATH" and time-scale changes as "timescale X", as the trace shows
/// them; sounds are left out (they end on their own clock).
class BulletTimeRangeTest : public test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load("Range"));
        observers.Add(W().Events().objectDestroyed,
                      [this](eng::SceneObject& o) { journal.push_back("destroy " + o.Path()); });
        observers.Add(W().Events().timeScaleChanged,
                      [this](float scale) { journal.push_back(fmt::format("timescale {}", scale)); });
        Frames(2);
        sequence = Get("BulletTime").GetComponent<BulletTimeController>();
        ASSERT_NE(sequence, nullptr);
        TakeJournal();
    }
    void TearDown() override { observers.Clear(); }

    void Fire() {
        Press("ShootButton");
        Frames(2);
    }
    std::vector<std::string> Story() {
        std::vector<std::string> out;
        for (std::string& line : TakeJournal())
            if (line.rfind("audio ", 0) != 0) out.push_back(std::move(line));
        return out;
    }

    BulletTimeController* sequence = nullptr;
};

TEST_F(BulletTimeRangeTest, TheLastZombieFromAfarGetsTheKillCamera) {
    eng::LogCapture log(W().GetLog());
    Fire();
    Fire();
    TakeJournal();

    // The last zombie, 47 from the muzzle: the controls go and the dolly beside the bullet is shown.
    Fire();
    EXPECT_THAT(Story(), ElementsAre("pref total-ammo 47", "var total-ammo 47", "var enemy-gameobject Body",
                                     "event enemy-will-die-soon Zombies/Zombie3/Body", "active BulletTime/Camera true",
                                     "active Player/Shooter false"));
    Bullet& bullet = *sequence->activeBullet;
    ASSERT_TRUE(sequence->trackInstance);
    EXPECT_THAT(sequence->trackInstance->Name(), AnyOf("BulletTrackLeft", "BulletTrackRight"));
    EXPECT_EQ(sequence->trackInstance->GetTransform().Parent(), &bullet.GetTransform());
    EXPECT_EQ(cameras.Shown(), Get("BulletTime/Camera").GetComponent<eng::Camera>());
    EXPECT_EQ(cameras.ViewObject(), &sequence->dollyInstance->Object());
    EXPECT_EQ(W().TimeScale(), 1.0f);
    const std::string bulletTrack = sequence->trackInstance->Object().Path();

    // The cut: the bullet-side clones go, the kill is counted, the zombie-side dolly is shown in slow time.
    int frames = 0;
    while (!sequence->isLastCameraActive && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(sequence->isLastCameraActive) << "no cut";
    EXPECT_THAT(Story(), ElementsAre("destroy " + bulletTrack, "destroy BulletDolly", "var level-enemy-count 0",
                                     "event enemy-shot Zombies/Zombie3/Body",
                                     "active Zombies/Zombie3/Body/AfterCam true", "timescale 0.2"));
    EXPECT_EQ(W().TimeScale(), 0.2f);
    ASSERT_TRUE(sequence->dollyInstance);
    EXPECT_EQ(sequence->dollyInstance->Name(), "ZombieDolly");
    EXPECT_THAT(sequence->trackInstance->Name(), AnyOf("ZombieTrackFront", "ZombieTrackSide"));
    EXPECT_EQ(cameras.ViewObject(), &sequence->dollyInstance->Object());
    const std::string zombieTrack = sequence->trackInstance->Object().Path();

    // Three real seconds later, whatever the time scale, in this order.
    Frames(179);
    EXPECT_THAT(Story(), IsEmpty());
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f) << "the bullet does not report the kill again";
    Frames(1);
    EXPECT_THAT(Story(), ElementsAre("active BulletTime/Camera false", "active Player/Shooter true", "timescale 1",
                                     "destroy " + zombieTrack, "destroy ZombieDolly", "destroy Bullet"));
    Frames(1);
    EXPECT_EQ(cameras.ViewObject(), &Get("Zombies/Zombie3/Body/AfterCam"));
    EXPECT_FALSE(sequence->activeBullet);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << log.Entries().front().text;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << log.Entries().front().text;
}

} // namespace
