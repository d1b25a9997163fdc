/*
 * Flies a bullet at a zombie in a small test world and checks its motion, the spin of its model
 * and its report of the hit. A test places and launches the bullet, then either steps frames or
 * calls the distance check directly. Results are read from the bullet's own fields, from the
 * global enemy count, which starts at 1 and falls to 0 with a report, and from the journal of
 * events. The last test adds a camera sequence without setups and checks that the bullet still
 * reports for itself.
 */
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/ZombieBuilder.h"
#include "tests/support/ParamName.h"

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/common/GameNames.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A zombie 10 ahead on the z axis (its capsule's front at z = 9.5) and a bullet with a spinning model.
class BulletTest : public test::GameFixture {
protected:
    void SetUp() override {
        zombie = test::MakeZombie(W(), "Zombie", {0, 0, 10});
        SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1);
        eng::SceneObject& object = W().CreateObject("Bullet");
        eng::SceneObject& visual = W().CreateObject("Visual");
        visual.GetTransform().SetParent(&object.GetTransform(), false);
        bullet = &object.AddComponent<Bullet>();
        bullet->visualTransform = eng::Ref<eng::Transform>(&visual.GetTransform());
        // One frame runs before the journal is emptied, so lines written while the scene starts up
        // don't show in a test's expectations.
        Frames(1);
        TakeJournal();
    }

    /// Puts the bullet at `from` and launches it at `to` on the zombie's body.
    void LaunchAt(eng::Vector3 from, eng::Vector3 to, float speed) {
        // The position must be set first, because the flight direction is fixed during Launch; one
        // test reads `direction` before a frame has run.
        bullet->GetTransform().SetPosition(from);
        bullet->Launch(speed, &zombie.body->GetTransform(), to);
    }
    eng::Vector3 Position() const { return bullet->GetTransform().Position(); }
    /// Degrees the model has turned about its forward axis.
    float Spin() const { return bullet->visualTransform->LocalEulerAngles().z; }

    test::Zombie zombie;
    Bullet* bullet = nullptr;
};

struct FlightCase {
    float timeScale;
    float advance; ///< per frame of 0.02 s
    float spin;    ///< degrees per frame
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << "time scale " << c.timeScale << ", advance " << c.advance << ", spin " << c.spin;
}

class BulletFlightTest : public BulletTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlightTest, FliesAndSpinsByScaledFrameTime) {
    const FlightCase& c = GetParam();
    W().SetTimeScale(c.timeScale);
    // The bullet starts 59.5 short of the point, so two frames of at most 2 each end far from
    // arrival, and two turns of at most 24 degrees don't wrap at 360.
    LaunchAt({0, 0, -50}, {0, 0, 9.5f}, 100.0f);
    Frames(1, 0.02f);
    const eng::Vector3 first = Position();
    const float firstSpin = Spin();
    Frames(1, 0.02f);
    EXPECT_NEAR(Position().z - first.z, c.advance, 1e-4f);
    EXPECT_EQ(Position().x, 0.0f);
    EXPECT_EQ(Position().y, 0.0f);
    EXPECT_NEAR(Spin() - firstSpin, c.spin, 1e-3f);
    EXPECT_EQ(bullet->GetTransform().Rotation(), eng::Quaternion::identity) << "only the model spins";
}

// At speed 100 a frame of 0.02 s covers 100 * 0.02 * 1 = 2, and at scale 0.1 it covers 0.2; the
// spin shrinks by the same factor, from 24 to 2.4 degrees.
INSTANTIATE_TEST_SUITE_P(TimeScales, BulletFlightTest,
                         ::testing::Values(FlightCase{1.0f, 2.0f, 24.0f}, FlightCase{0.1f, 0.2f, 2.4f}),
                         [](const auto& p) { return test::ParamName("timeScale", p.param.timeScale); });

struct ArrivalCase {
    float distance;
    bool reports;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << "distance " << test::FloatText(c.distance) << (c.reports ? ", reports" : ", does not report");
}

class BulletArrivalTest : public BulletTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(BulletArrivalTest, ArrivesWithinATenthComparedInDoublePrecision) {
    const ArrivalCase& c = GetParam();
    LaunchAt({0, 0, 0}, {0, 0, c.distance}, 0.0f);
    // Two of the cases lie one float step apart, so the measured distance must match the parameter
    // to the last bit.
    ASSERT_EQ(eng::Vector3::Distance(Position(), bullet->hitPoint), c.distance);

    bullet->CheckDistanceToEnemy();
    EXPECT_EQ(bullet->isEnemyShot, c.reports);
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), c.reports ? 0.0f : 1.0f);
}

// The float 0.1 lies just above the double 0.1, so a bullet ending a frame exactly 0.1f away has not arrived.
INSTANTIATE_TEST_SUITE_P(Distances, BulletArrivalTest,
                         ::testing::Values(ArrivalCase{0.1f, false}, ArrivalCase{std::nextafter(0.1f, 0.0f), true},
                                           ArrivalCase{0.0f, true}, ArrivalCase{0.5f, false}),
                         [](const auto& p) { return test::ParamName("distance", p.param.distance); });

TEST_F(BulletTest, ReportsOnceAndFliesOnPastTheHitPoint) {
    // The bullet starts 0.05 short and moves about 0.017 a frame. After all six frames it is near
    // 9.55, still within 0.1, so only the report already made keeps it from reporting again.
    LaunchAt({0, 0, 9.45f}, {0, 0, 9.5f}, 1.0f);
    Frames(1);
    EXPECT_TRUE(bullet->isEnemyShot);
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot Zombie/Body"));

    Frames(5); // still within 0.1 of the point for a while
    EXPECT_THAT(TakeJournal("event"), IsEmpty());
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    EXPECT_GT(Position().z, 9.5f);
}

TEST_F(BulletTest, WithoutAnEnemyControllerAboveItLooksAgainEveryFrame) {
    W().Destroy(*zombie.enemy);
    // At speed 0 on its own point the bullet is in range in each frame, which leaves the missing
    // controller as the one reason not to report.
    LaunchAt({0, 0, 9.5f}, {0, 0, 9.5f}, 0.0f);
    Frames(3);
    EXPECT_FALSE(bullet->isEnemyShot);

    zombie.root->AddComponent<EnemyController>();
    Frames(1);
    EXPECT_TRUE(bullet->isEnemyShot);
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
}

TEST_F(BulletTest, LaunchedOnItsTargetItStaysAndReportsInItsFirstFrame) {
    // The target is the next float after 9.5, too close to give a direction. With a zero direction
    // even speed 100 moves nothing.
    LaunchAt({0, 0, 9.5f}, {0, 0, 9.500001f}, 100.0f);
    EXPECT_EQ(bullet->direction, eng::Vector3::zero);
    Frames(1);
    EXPECT_EQ(Position(), (eng::Vector3{0, 0, 9.5f}));
    EXPECT_TRUE(bullet->isEnemyShot);
}

TEST_F(BulletTest, WithoutItsModelItIsAConfigurationError) {
    bullet->visualTransform.Reset();
    LaunchAt({0, 0, 0}, {0, 0, 9.5f}, 1.0f);
    eng::LogCapture log(W().GetLog());
    Frames(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Bullet on 'Bullet': no visualTransform"));
}

TEST_F(BulletTest, WithNoCameraSetupTheSequenceLeavesTheShotToTheBullet) {
    auto& sequence = W().CreateObject("BulletTime").AddComponent<BulletTimeController>();
    LaunchAt({0, 0, 0}, {0, 0, 9.5f}, 10.0f);
    sequence.StartSequence(bullet, {0, 0, 9.5f});
    EXPECT_FALSE(sequence.activeBullet);
    EXPECT_EQ(sequence.targetPosition, eng::Vector3::zero);

    // At 10 a second the bullet moves about 0.167 a frame and reaches 9.5 near frame 57. That step
    // is shorter than the 0.2 wide arrival zone, so some frame ends inside it.
    Frames(70);
    EXPECT_EQ(W().TimeScale(), 1.0f);
    EXPECT_TRUE(bullet->isEnemyShot) << "the bullet's own arrival report";
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    EXPECT_FALSE(bullet->IsDestroyed()) << "only a played sequence destroys its bullet";
}

} // namespace
