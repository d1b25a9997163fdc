/*
 * Checks what a report of a shot zombie sets off, from silencing its groan to switching the view
 * after the last kill. The tests start with a zombie that has lived for one frame and with an
 * emptied journal. A report first lowers the level's enemy count, and the value left decides which
 * event goes out and whether the after-cam comes on. The journal puts variable writes, sounds,
 * events and activations into one sequence, so the order across components can be compared as a
 * whole.
 */
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/ZombieBuilder.h"
#include "tests/support/ParamName.h"

#include "game/common/GameNames.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class EnemyControllerTest : public test::GameFixture {
protected:
    void SetUp() override {
        zombie = test::MakeZombie(W(), "Zombie", {0, 0, 10});
        Frames(1); // the groan starts in the first frame
        // Drops what set-up wrote, since some tests compare the whole journal.
        TakeJournal();
    }

    test::Zombie zombie;
};

TEST_F(EnemyControllerTest, ZombieGroansInALoopFromItsFirstFrame) {
    // Made anew to see its first frame.
    test::Zombie other = test::MakeZombie(W(), "Other", {3, 0, 10});
    // Building the zombie does not start the sound; that takes a frame.
    EXPECT_FALSE(other.source->IsPlaying());
    Frames(1);
    EXPECT_TRUE(other.source->IsPlaying());
    EXPECT_TRUE(other.source->loop);
    EXPECT_EQ(other.source->clip.asset, other.voice->idleSound.asset);
}

// The outcome follows from the count after the report. At 0 the kill was the last: enemy-shot and
// the after-cam. Above 0 the level is told to continue, and below 0 no event is sent. The ragdoll
// and the death sound come in all three cases.
struct CountCase {
    float before;
    float after;
    std::vector<std::string> events;
    bool afterCamOn;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "count " << c.before << " to " << c.after << (c.afterCamOn ? ", after-cam on" : ", after-cam off");
}

class EnemyCountTest : public EnemyControllerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(EnemyCountTest, AReportLowersTheCountRagdollsAndTellsTheLevel) {
    const CountCase& c = GetParam();
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, c.before);
    // Setting the count is journalled too, so its entry is taken out before the report.
    TakeJournal();

    zombie.enemy->OnEnemyShot(zombie.body);

    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), c.after);
    EXPECT_TRUE(zombie.character->IsRagdoll());
    EXPECT_FALSE(zombie.capsule->Enabled());
    EXPECT_FALSE(zombie.animator->Enabled());
    EXPECT_FALSE(zombie.source->loop);
    EXPECT_EQ(zombie.source->clip.asset, zombie.voice->deadSound.asset);
    EXPECT_TRUE(zombie.source->IsPlaying());
    EXPECT_THAT(TakeJournal("event"), ElementsAreArray(c.events));
    EXPECT_EQ(zombie.afterCam->ActiveSelf(), c.afterCamOn);
}

INSTANTIATE_TEST_SUITE_P(Counts, EnemyCountTest,
                         ::testing::Values(CountCase{1, 0, {"event enemy-shot Zombie/Body"}, true},
                                           CountCase{3, 2, {"event enemy-shot-but-continue Zombie/Body"}, false},
                                           // Already at 0: the count goes below and nobody is told.
                                           CountCase{0, -1, {}, false}),
                         [](const auto& p) { return test::ParamName("before", p.param.before); });

TEST_F(EnemyControllerTest, TheLastKillGoesCountRagdollDeathSoundEventThenAfterCam) {
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1);
    TakeJournal();
    bool ragdollWhenTold = false;
    // The callback runs inside OnEnemyShot and so sees the state halfway through the report. The
    // flag starts false, so the test also fails if the event never arrives.
    Tavrin::Core::EventDispatchManager::Instance()->Subscribe(
        GameNames::ENEMY_SHOT,
        Tavrin::Core::EventCallback(this, Tavrin::Core::HandlerId::Key(1), [&](eng::SceneObject*) {
            ragdollWhenTold = zombie.character->IsRagdoll() && !zombie.afterCam->ActiveSelf();
        }));

    zombie.enemy->OnEnemyShot(zombie.body);

    EXPECT_THAT(TakeJournal(),
                ElementsAre("var level-enemy-count 0", "audio stop groan Zombie/Body", "audio play death Zombie/Body",
                            "event enemy-shot Zombie/Body", "active Zombie/Body/AfterCam true"));
    EXPECT_TRUE(ragdollWhenTold) << "the level hears of the kill after the ragdoll, before the view changes";
}

// Nothing marks a zombie as already counted: two reports take the count from 3 to 1. The second
// journal begins its sounds with "stop death" because the first report's sound is the one now
// playing.
TEST_F(EnemyControllerTest, ASecondReportOfTheSameZombieCountsAgain) {
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 3);
    zombie.enemy->OnEnemyShot(zombie.body);
    TakeJournal();
    zombie.enemy->OnEnemyShot(zombie.body);
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 1.0f);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("var level-enemy-count 1", "audio stop death Zombie/Body", "audio play death Zombie/Body",
                            "event enemy-shot-but-continue Zombie/Body"));
    EXPECT_TRUE(zombie.character->IsRagdoll()) << "still down";

    // Stood up by a script meanwhile, a third report lays it down again.
    zombie.character->SetRagdoll(false, false);
    // This report brings the count from 1 to 0. Lying down also takes the model out from under its
    // parent, hence the null parent expected below.
    zombie.enemy->OnEnemyShot(zombie.body);
    EXPECT_TRUE(zombie.character->IsRagdoll());
    EXPECT_FALSE(zombie.capsule->Enabled());
    EXPECT_EQ(zombie.model->GetTransform().Parent(), nullptr);
}

TEST_F(EnemyControllerTest, APausedGroanStillGivesWayToTheDeathSound) {
    // A paused source still holds the groan's clip, so the report has to change the clip and start
    // it, not merely resume.
    zombie.source->Pause();
    zombie.enemy->OnEnemyShot(zombie.body);
    EXPECT_TRUE(zombie.source->IsPlaying());
    EXPECT_EQ(zombie.source->clip.asset, zombie.voice->deadSound.asset);
}

TEST_F(EnemyControllerTest, AHitObjectWithoutACharacterIsAConfigurationError) {
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1);
    eng::SceneObject& rock = W().CreateObject("Rock");
    // The rock hangs under the zombie's root, yet that does not lend it the zombie's character:
    // the report depends on the object that was hit.
    rock.GetTransform().SetParent(&zombie.root->GetTransform(), false);
    EXPECT_THROW(zombie.enemy->OnEnemyShot(&rock), std::runtime_error);
    // The exception does not undo the count: it has gone from 1 to 0 and stays there, although no
    // event was sent.
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f) << "counted before the character is needed";
    EXPECT_THAT(TakeJournal("event"), IsEmpty());
}

} // namespace
