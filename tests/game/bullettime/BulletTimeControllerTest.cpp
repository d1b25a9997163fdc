/*
 * Plays the kill-camera sequence from the shot to the return of the controls and checks each
 * stage. Shoot launches the bullet and hands it to the sequence, which picks a setup by distance,
 * clones its track and dolly, and swaps the controls for the camera. Near the target comes the
 * cut: the clones go, the kill is reported and a zombie-side rig takes over in slow time, until
 * real seconds later everything is restored and the bullet destroyed. Bullet-side setups must be
 * added before Shoot and zombie-side ones before the cut, since that is when they are chosen. The
 * shared journal shows the order of these effects.
 */
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/ZombieBuilder.h"
#include "tests/support/ParamName.h"

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/bullettime/CameraCartController.h"
#include "game/bullettime/TimeScaleController.h"
#include "game/bullettime/TrackcamBulletPathController.h"
#include "game/bullettime/TrackcamEnemyPathController.h"
#include "game/common/GameNames.h"
#include "game/enemies/EnemyController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/rig/CameraSwitcher.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/Track.h"
#include "engine/rig/TrackCart.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Stands in for the player's shooting controller: the sequence only switches its object.
class Controls : public eng::Behavior {};

/// A zombie at (0, 0, 60), the level's last; a bullet at the origin; the sequence (cut at 2, 3 real seconds of
/// finishing, slow time 0.2) with its switcher on an inactive camera "BrainCam" (depth 5) and the controls
/// "Shooter". Setups are added by the tests. Besides the game's journal, destroyed objects are written as
/// "destroy PATH" and time-scale changes as "timescale X", as the trace shows them.
class BulletTimeTest : public test::GameFixture {
protected:
    void SetUp() override {
        zombie = test::MakeZombie(W(), "Zombie", {0, 0, 60});
        SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1);

        eng::SceneObject& brainObject = W().CreateObject("BrainCam");
        // The camera object starts inactive because Idle and Following read its active state to
        // tell whether the sequence is running.
        brainObject.SetActive(false);
        brainObject.AddComponent<eng::Camera>().depth = 5;
        brain = &brainObject.AddComponent<eng::rig::CameraSwitcher>();
        shooter = &W().CreateObject("Shooter").AddComponent<Controls>();

        eng::SceneObject& sequenceObject = W().CreateObject("BulletTime");
        time = &sequenceObject.AddComponent<TimeScaleController>();
        time->slowTimeScale = 0.2f;
        sequence = &sequenceObject.AddComponent<BulletTimeController>();
        sequence->cameraBrain = eng::Ref<eng::rig::CameraSwitcher>(brain);
        sequence->shootingController = eng::Ref<eng::Behavior>(shooter);
        sequence->distanceToChangeCamera = 2.0f;
        sequence->finishingCameraDuration = 3.0f;

        eng::SceneObject& bulletObject = W().CreateObject("Bullet");
        eng::SceneObject& visual = W().CreateObject("Visual");
        visual.GetTransform().SetParent(&bulletObject.GetTransform(), false);
        bullet = &bulletObject.AddComponent<Bullet>();
        bullet->visualTransform = eng::Ref<eng::Transform>(&visual.GetTransform());

        // Both observers write into the same journal as the game's own events, so one list can
        // prove the order between destruction, time scale and reports.
        observers.Add(W().Events().objectDestroyed,
                      [this](eng::SceneObject& o) { journal.push_back("destroy " + o.Path()); });
        observers.Add(W().Events().timeScaleChanged,
                      [this](float scale) { journal.push_back(fmt::format("timescale {}", scale)); });
        Frames(1);
        TakeJournal();
    }
    // The observers capture this fixture, so they are dropped before the teardown could write
    // further destroyed objects into its journal.
    void TearDown() override { observers.Clear(); }

    /// A dolly template: a cart at speed 1 carrying a shot camera that follows its target.
    CameraCartController& Dolly(const std::string& name) {
        eng::SceneObject& o = W().CreateObject(name);
        o.GetTransform().SetPosition({0, 10, 0});
        // A speed of 1 is easily told from a computed one: the bullet-side clone gets 20 in one
        // test, while the zombie-side clone keeps this value.
        o.AddComponent<eng::rig::TrackCart>().speed = 1.0f;
        o.AddComponent<eng::rig::ShotCamera>();
        CameraCartController& dolly = o.AddComponent<CameraCartController>();
        dolly.followTarget = true;
        return dolly;
    }
    /// A track template of kind T: a straight track `length` long along x, and a disabled volume 2 x 2 x 2
    /// centred 1 above the place it is asked about.
    template <class T> T& Track(const std::string& name, float length = 6.0f) {
        eng::SceneObject& o = W().CreateObject(name);
        o.AddComponent<eng::rig::Track>().waypoints = {{0, 0, 0}, {length, 0, 0}};
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.center = {0, 1, 0};
        box.size = {2, 2, 2};
        // Disabled, the box still serves as the volume to test: shifting its centre is enough to
        // make one setup blocked.
        box.SetEnabled(false);
        T& track = o.AddComponent<T>();
        track.path = eng::Ref<eng::rig::Track>(o.GetComponent<eng::rig::Track>());
        track.boxCollider = eng::Ref<eng::BoxCollider>(&box);
        return track;
    }
    /// A bullet-side setup "NAME" (track "NAME", dolly "NAMEDolly") for distances strictly inside (min, max).
    BulletTrackingSetup& AddBulletSetup(const std::string& name, float min, float max, float length = 6.0f) {
        BulletTrackingSetup setup;
        setup.avaliableTrack = eng::Ref<TrackcamPathController>(&Track<TrackcamBulletPathController>(name, length));
        setup.avaliableDolly = eng::Ref<CameraCartController>(&Dolly(name + "Dolly"));
        setup.minDistance = min;
        setup.maxDistance = max;
        sequence->bulletTackingSetup.push_back(setup);
        // The reference points into the vector, so adding another setup may invalidate it. Finish
        // with it before the next call.
        return sequence->bulletTackingSetup.back();
    }
    /// A zombie-side setup "NAME" whose volume must hold nothing on layer 8.
    TargetTrackingSetup& AddEnemySetup(const std::string& name) {
        TargetTrackingSetup setup;
        auto& track = Track<TrackcamEnemyPathController>(name);
        // The same layer as the crates in the tests; a collider there inside the volume makes the
        // setup unusable.
        track.excludedMasks = {8};
        setup.avaliableTrack = eng::Ref<TrackcamPathController>(&track);
        setup.avaliableDolly = eng::Ref<CameraCartController>(&Dolly(name + "Dolly"));
        sequence->enemyTrackingSetup.push_back(setup);
        return sequence->enemyTrackingSetup.back();
    }
    /// Something on layer 8 beside the zombie, inside every zombie-side volume.
    void BlockTheZombie() {
        eng::SceneObject& crate = W().CreateObject("Crate");
        crate.SetLayer(8);
        // With the volume centred 1 above the zombie and spanning x from -1 to 1, the crate's span
        // of 0.6 to 1.0 lies within it.
        crate.GetTransform().SetPosition({0.8f, 1, 60});
        crate.AddComponent<eng::BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    }

    /// Launches the bullet from the origin at `target` on the zombie and hands it to the sequence.
    void Shoot(float speed, eng::Vector3 target = {0, 0, 60}) {
        // Launch comes first because the sequence works out the dolly's speed from the bullet's
        // speed while it starts.
        bullet->Launch(speed, &zombie.body->GetTransform(), target);
        sequence->StartSequence(bullet, target);
    }
    /// Puts the bullet `distance` short of the target (0, 0, 60) along the z axis.
    void PutBullet(float distance) { bullet->GetTransform().SetPosition({0, 0, 60.0f - distance}); }
    /// Steps until the cut; false when none came within `frames`.
    bool RunToTheCut(int frames = 600) {
        // The limit of 600 frames, 10 seconds at normal pace, ends the loop when the cut never
        // comes. At speed 30 the bullet needs about 117 frames to get from 60 to less than 2 away.
        for (int i = 0; i < frames && !sequence->isLastCameraActive; ++i)
            Frames(1);
        return sequence->isLastCameraActive;
    }
    bool Following() const {
        return brain->Object().ActiveSelf() && !shooter->Object().ActiveSelf() && sequence->activeBullet;
    }
    // Not merely the opposite of Following: a half-switched state, such as the camera off but the
    // controls still off too, fails both.
    bool Idle() const {
        return !brain->Object().ActiveSelf() && shooter->Object().ActiveSelf() && !sequence->activeBullet &&
               !sequence->isLastCameraActive;
    }
    eng::SceneObject* ViewObject() const { return cameras.ViewObject(); }
    /// The journal without its sound lines (voices end on their own clock), emptied.
    std::vector<std::string> Story() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of a line, so a path
        // that contains "audio " further on is kept.
        for (std::string& line : TakeJournal())
            if (line.rfind("audio ", 0) != 0) out.push_back(std::move(line));
        return out;
    }

    test::Zombie zombie;
    eng::rig::CameraSwitcher* brain = nullptr;
    Controls* shooter = nullptr;
    TimeScaleController* time = nullptr;
    BulletTimeController* sequence = nullptr;
    // The world owns this object, and a sequence that has been played to its end destroys it.
    Bullet* bullet = nullptr;
};

struct WindowCase {
    float distance;
    std::vector<std::pair<float, float>> windows;
    std::optional<std::string> chosen; ///< the track template the sequence follows with, or none
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << "distance " << c.distance << ", windows";
    for (const auto& [from, to] : c.windows)
        *os << " [" << from << ", " << to << "]";
    *os << ", chosen " << c.chosen.value_or("none");
}

class WindowTest : public BulletTimeTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, ASetupIsACandidateOnlyStrictlyInsideItsWindow) {
    const WindowCase& c = GetParam();
    for (std::size_t i = 0; i < c.windows.size(); ++i)
        AddBulletSetup("Track" + std::to_string(i), c.windows[i].first, c.windows[i].second);
    // The bullet stands at the origin, so the target's z is the distance the windows are compared
    // with. The zombie itself stays at 60.
    Shoot(30.0f, {0, 0, c.distance});
    // The cases sit on the windows' edges, where a rounding error in the distance would turn a
    // refusal into a choice.
    ASSERT_EQ(eng::Vector3::Distance(bullet->GetTransform().Position(), {0, 0, c.distance}), c.distance);

    if (c.chosen) {
        ASSERT_TRUE(sequence->trackInstance);
        EXPECT_EQ(sequence->trackInstance->Name(), *c.chosen);
        EXPECT_TRUE(Following());
    } else {
        EXPECT_FALSE(sequence->trackInstance);
        EXPECT_TRUE(Idle());
        // A refused shot leaves no trace in the sequence, not even the target it was given.
        EXPECT_EQ(sequence->targetPosition, eng::Vector3::zero);
    }
}

// A distance of 40 is inside (10, 50) but on the edge of (40, 80), and 50 is the reverse, so at
// most one setup qualifies and the random choice can't affect the result. Alone, the window (40,
// 80) refuses both 40 and 80.
INSTANTIATE_TEST_SUITE_P(Distances, WindowTest,
                         ::testing::Values(WindowCase{40, {{10, 50}, {40, 80}}, "Track0"},
                                           WindowCase{50, {{10, 50}, {40, 80}}, "Track1"},
                                           WindowCase{40, {{40, 80}}, std::nullopt},
                                           WindowCase{80, {{40, 80}}, std::nullopt}, WindowCase{40, {}, std::nullopt}),
                         [](const auto& p) {
                             // The distance 40 occurs three times, so the number of windows and
                             // the chosen track are needed to keep the test names unique.
                             return test::ParamName("distance", p.param.distance, "windows", p.param.windows.size(),
                                                    p.param.chosen.value_or("none"));
                         });

TEST_F(BulletTimeTest, EveryClearSetupIsEquallyLikely) {
    AddEnemySetup("A");
    // This volume spans x from -0.2 to 1.8, the others from -1 to 1. The crate below spans 1.5 to
    // 1.7 and so blocks this one alone.
    AddEnemySetup("Blocked").avaliableTrack->boxCollider->center = {0.8f, 1, 0};
    AddEnemySetup("B");
    AddEnemySetup("C");
    eng::SceneObject& crate = W().CreateObject("Crate");
    crate.SetLayer(8);
    crate.GetTransform().SetPosition({1.6f, 1, 60});
    crate.AddComponent<eng::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    eng::LogCapture log(W().GetLog());

    std::map<std::string, int> chosen;
    // Three equal choices give about 1000 each, with a standard deviation near 26, so the
    // tolerance of 100 is almost four deviations wide.
    constexpr int DRAWS = 3000;
    for (int i = 0; i < DRAWS; ++i) {
        // Selecting directly, without a shot, allows thousands of draws from one unchanged scene.
        const auto setup = sequence->SelectTrackingSetup(zombie.body->GetTransform(), sequence->enemyTrackingSetup,
                                                         eng::Quaternion::identity);
        ASSERT_TRUE(setup.has_value());
        ++chosen[setup->avaliableTrack->Name()];
    }
    // Still three after 3000 draws: the list of candidates is built anew for each selection and
    // doesn't pile up.
    ASSERT_EQ(sequence->clearTracks.size(), 3u);
    EXPECT_EQ(sequence->clearTracks[0].avaliableTrack->Name(), "A") << "kept in array order";
    EXPECT_EQ(sequence->clearTracks[2].avaliableTrack->Name(), "C");
    EXPECT_EQ(chosen.count("Blocked"), 0u);
    for (const char* name : {"A", "B", "C"})
        EXPECT_NEAR(chosen[name], DRAWS / 3, 100) << name;
    EXPECT_EQ(log.Count(eng::LogLevel::Error), DRAWS) << "one \"not free\" per test of the blocked one";
}

TEST_F(BulletTimeTest, TheDollyCoversItsTrackAsTheBulletCoversTheDistance) {
    AddBulletSetup("Track", 10, 100, 12.0f);
    Shoot(100.0f);
    ASSERT_TRUE(sequence->dollyInstance);
    // The bullet covers 60 at speed 100 in 0.6 s, and the track is 12 long, so the cart needs 12 /
    // 0.6 = 20.
    EXPECT_NEAR(sequence->CalculateDollySpeed(), 20.0f, 1e-4f);
    EXPECT_NEAR(sequence->dollyInstance->cart->speed, 20.0f, 1e-4f);
    EXPECT_EQ(W().TimeScale(), 1.0f) << "the following view plays at normal speed";
    // The exact match also proves that no time-scale change was written when the following view
    // began.
    EXPECT_THAT(TakeJournal(), ElementsAre("active BrainCam true", "active Shooter false"));

    // With no bullet or track left, the calculation must return 0 rather than divide by what is
    // gone. InitDolly takes 0 to mean that the cart keeps its own speed.
    sequence->ResetVariables();
    EXPECT_EQ(sequence->CalculateDollySpeed(), 0.0f) << "nothing to follow";
}

TEST_F(BulletTimeTest, TheBulletSideTrackTravelsWithTheBulletPlacedAsItsTemplateIsInTheWorld) {
    BulletTrackingSetup& setup = AddBulletSetup("Track", 10, 100);
    eng::Transform& placement = setup.avaliableTrack->GetTransform();
    // The template has no parent, so these are world values; the clone must carry the same numbers
    // as local values under the bullet.
    placement.SetPosition({1, 0.5f, -2});
    placement.SetEulerAngles({0, 20, 0});
    // Turning the bullet makes local and world poses differ, so a clone that kept its world pose
    // under the bullet would fail the checks below.
    bullet->GetTransform().SetEulerAngles({10, 30, 0});
    Shoot(30.0f);

    eng::rig::Track& track = *sequence->trackInstance;
    EXPECT_NE(&track, setup.avaliableTrack->path.Get()) << "a clone";
    EXPECT_EQ(track.GetTransform().Parent(), &bullet->GetTransform());
    EXPECT_EQ(track.GetTransform().LocalPosition(), (eng::Vector3{1, 0.5f, -2}));
    EXPECT_TRUE(eng::Quaternion::ExactlyEqual(track.GetTransform().LocalRotation(), placement.Rotation()));

    CameraCartController& dolly = *sequence->dollyInstance;
    EXPECT_NE(&dolly, setup.avaliableDolly.Get());
    // The dolly isn't attached to the bullet itself. It is carried along because its cart rides on
    // the track, which is.
    EXPECT_EQ(dolly.GetTransform().Parent(), nullptr);
    EXPECT_EQ(dolly.cart->track.Get(), &track);
    EXPECT_EQ(dolly.virtualCamera->lookAt.Get(), &bullet->GetTransform());

    // The shown view is checked after a frame, once the cameras have had an update with the new
    // clone.
    Frames(1);
    EXPECT_EQ(ViewObject(), &dolly.Object()) << "the clone's camera is shown, not its template's";
    const eng::Vector3 before = track.GetTransform().Position();
    Frames(10);
    // Ten frames at speed 30 come to 5 units at normal time scale, and the track, as a child of
    // the bullet, must cover the same way.
    EXPECT_NEAR(track.GetTransform().Position().z - before.z, bullet->direction.z * 30.0f * 10 * DT, 1e-3f);
}

TEST_F(BulletTimeTest, TheCutComesInTheFirstFrameStrictlyInsideTheDistanceAndOnlyOnce) {
    AddBulletSetup("Track", 10, 100);
    AddEnemySetup("ZombieTrack");
    Shoot(0.0f); // placed by hand below
    TakeJournal();

    // The bullet now stands at z = 58, exactly the distance of 2 at which the cut must not yet
    // come.
    PutBullet(2.0f);
    Frames(1);
    EXPECT_FALSE(sequence->isLastCameraActive) << "not strictly inside";
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 1.0f);

    // One float step closer is the smallest move that puts the distance below 2, so this pins the
    // comparison as strict.
    bullet->GetTransform().SetPosition({0, 0, std::nextafter(58.0f, 60.0f)}); // the next float towards the target
    Frames(1);
    EXPECT_TRUE(sequence->isLastCameraActive);
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot Zombie/Body"));

    // Closer, then on its point: neither the sequence nor the bullet reports again.
    for (float d : {1.0f, 0.05f, 0.0f}) {
        // Distances of 0.05 and 0 are also within the bullet's own arrival limit of 0.1, so the
        // cut must have marked the bullet as reported or it would report the kill a second time.
        PutBullet(d);
        Frames(1);
    }
    EXPECT_THAT(TakeJournal("event"), IsEmpty());
    EXPECT_THAT(TakeJournal("destroy"), IsEmpty()) << "the zombie-side rig is built once";
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f) << "one report per shot";
}

TEST_F(BulletTimeTest, ABulletThatReportedBeforeTheCutIsNotReportedAgain) {
    AddBulletSetup("Track", 10, 100);
    // A cut distance below the bullet's limit of 0.1 turns the usual order round: the bullet
    // arrives first and the cut follows.
    sequence->distanceToChangeCamera = 0.05f;
    Shoot(0.0f);
    // At 0.08 the bullet is inside its own limit of 0.1 but outside the cut's 0.05, so this frame
    // brings the report without the cut.
    PutBullet(0.08f);
    Frames(1);
    EXPECT_TRUE(bullet->isEnemyShot);
    EXPECT_FALSE(sequence->isLastCameraActive);
    PutBullet(0.0f);
    Frames(1);
    EXPECT_TRUE(sequence->isLastCameraActive);
    // The journal wasn't emptied between the two frames, so the single event covers both the
    // arrival and the cut.
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot Zombie/Body"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
}

TEST_F(BulletTimeTest, TheCutFindsTheEnemyControllerByTheSameRuleAsTheShotAndTheBullet) {
    // The controller sits above the direct parent: the shot and the bullet find it, and so does the cut.
    eng::SceneObject& horde = W().CreateObject("Horde");
    horde.AddComponent<EnemyController>();
    // The zombie becomes a child of the horde, which puts the remaining controller two levels
    // above the body that was hit.
    zombie.root->GetTransform().SetParent(&horde.GetTransform(), false);
    W().Destroy(*zombie.enemy);
    AddBulletSetup("Track", 10, 100);
    Shoot(30.0f);
    TakeJournal();

    ASSERT_TRUE(RunToTheCut());
    // The event still names the body that was hit, not the object that holds the controller.
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot Horde/Zombie/Body"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    EXPECT_TRUE(bullet->isEnemyShot);
}

TEST_F(BulletTimeTest, ACutThatFindsNoEnemyLeavesTheReportToTheBulletsArrival) {
    W().Destroy(*zombie.enemy);
    AddBulletSetup("Track", 10, 100);
    Shoot(0.0f);
    eng::LogCapture log(W().GetLog());
    // A distance of 1 is inside the cut's 2 but outside the bullet's 0.1, so in this frame only
    // the cut tries to report.
    PutBullet(1.0f);
    Frames(1);
    ASSERT_TRUE(sequence->isLastCameraActive);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no EnemyController"));
    // The flag is set only by a report that found an enemy. Setting it at the failed cut would
    // silence the bullet's later arrival.
    EXPECT_FALSE(bullet->isEnemyShot) << "nothing was reported";

    // With a controller in place again, 0.05 brings the bullet within its own limit and the kill
    // is counted after all.
    zombie.root->AddComponent<EnemyController>();
    TakeJournal();
    PutBullet(0.05f);
    Frames(1);
    EXPECT_TRUE(bullet->isEnemyShot);
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot Zombie/Body"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
}

TEST_F(BulletTimeTest, AtTheCutTheZombieSideRigTakesOverInSlowTimeAndRealSecondsLaterAllIsRestored) {
    AddBulletSetup("Track", 10, 100);
    // An offset that must have no effect: on the zombie side the clone is placed at the body,
    // wherever its template stands.
    AddEnemySetup("ZombieTrack").avaliableTrack->GetTransform().SetPosition({5, 5, 5});
    // The pitch of 10 must be dropped and the yaw of 30 kept, so that the track around the zombie
    // stays level.
    bullet->GetTransform().SetEulerAngles({10, 30, 0});
    Shoot(30.0f);
    TakeJournal();

    ASSERT_TRUE(RunToTheCut());
    EXPECT_LT(eng::Vector3::Distance(bullet->GetTransform().Position(), {0, 0, 60}), 2.0f);
    // The old rig goes first, then the kill is counted and announced, and time slows last. The
    // sounds are included here because they belong to the report itself.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("destroy Bullet/Track", "destroy TrackDolly", "var level-enemy-count 0",
                            "audio stop groan Zombie/Body", "audio play death Zombie/Body",
                            "event enemy-shot Zombie/Body", "active Zombie/Body/AfterCam true", "timescale 0.2"));
    eng::rig::Track& track = *sequence->trackInstance;
    EXPECT_EQ(track.Name(), "ZombieTrack");
    EXPECT_EQ(track.GetTransform().Parent(), nullptr);
    EXPECT_EQ(track.GetTransform().Position(), zombie.body->GetTransform().Position());
    EXPECT_NEAR(eng::Quaternion::Angle(track.GetTransform().Rotation(), eng::Quaternion::Euler(0, 30, 0)), 0.0f, 0.01f)
        << "the bullet's yaw only";
    CameraCartController& dolly = *sequence->dollyInstance;
    EXPECT_EQ(dolly.Name(), "ZombieTrackDolly");
    EXPECT_EQ(dolly.cart->speed, 1.0f) << "the template's speed";
    EXPECT_EQ(dolly.virtualCamera->lookAt.Get(), &zombie.body->GetTransform());
    EXPECT_EQ(ViewObject(), &dolly.Object());

    // 3 real seconds are 180 frames, however slow the game runs; in game time they are 0.6 s.
    Frames(179);
    EXPECT_TRUE(sequence->isLastCameraActive);
    EXPECT_EQ(W().TimeScale(), 0.2f);
    // Sound lines are filtered out from here on, since the death voice may end during the wait.
    EXPECT_THAT(Story(), IsEmpty());
    Frames(1);
    // The camera is off and the controls are back before the clones and the bullet are destroyed,
    // so the rig is not removed while it is still being shown.
    EXPECT_THAT(Story(), ElementsAre("active BrainCam false", "active Shooter true", "timescale 1",
                                     "destroy ZombieTrack", "destroy ZombieTrackDolly", "destroy Bullet"));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
}

TEST_F(BulletTimeTest, WithEveryZombieSetupBlockedTheKillStillComesAndTheSequenceEndsInNormalTime) {
    AddBulletSetup("Track", 10, 100);
    AddEnemySetup("ZombieTrack");
    BlockTheZombie();
    Shoot(30.0f);
    TakeJournal();
    eng::LogCapture log(W().GetLog());

    ASSERT_TRUE(RunToTheCut());
    EXPECT_THAT(TakeJournal("destroy"), ElementsAre("destroy Bullet/Track", "destroy TrackDolly"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    // Slow time belongs to the zombie-side view; with no free setup the cut counts the kill but
    // leaves the scale at 1.
    EXPECT_EQ(W().TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not free"));
    // The object found by this name is the template, which the failed selection must leave without
    // a parent.
    EXPECT_EQ(W().FindObject("ZombieTrack")->GetTransform().Parent(), nullptr);
    EXPECT_EQ(W().FindAll<CameraCartController>().size(), 2u) << "the two templates, no clone";

    // The finishing time of 3 seconds runs even without a rig, so the controls return after the
    // same wait.
    Frames(180);
    EXPECT_THAT(Story(), ElementsAre("active BrainCam false", "active Shooter true", "destroy Bullet"))
        << "the scale was 1 already; the clones went at the cut";
    EXPECT_TRUE(Idle());
}

TEST_F(BulletTimeTest, WithNoSetupForTheDistanceTheBulletIsLeftToReportItself) {
    AddBulletSetup("Near", 0, 30);
    // The two windows leave a gap from 30 to 70, and the shot's distance of 60 falls into it.
    AddBulletSetup("Far", 70, 200);
    AddEnemySetup("ZombieTrack");
    const std::size_t objects = W().ObjectCount();
    Shoot(30.0f);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(W().ObjectCount(), objects) << "nothing cloned";

    // At 0.5 a frame the bullet comes to its point after about 120 frames; the limit of 200 only
    // stops a failing run.
    for (int i = 0; i < 200 && !bullet->isEnemyShot; ++i)
        Frames(1);
    EXPECT_TRUE(bullet->isEnemyShot);
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot Zombie/Body"));
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "no switch, no time scale, no destroy";
    EXPECT_EQ(W().TimeScale(), 1.0f);
    // These 200 frames exceed the 3 seconds of a finishing view, so a sequence that had started
    // unnoticed would have destroyed the bullet by now.
    Frames(200);
    EXPECT_FALSE(bullet->IsDestroyed());
}

TEST_F(BulletTimeTest, ASetupWithoutItsTemplatesIsPassedOverWithAnError) {
    AddBulletSetup("Track", 10, 100);
    // The setup without templates goes to the front with the same window, so the distance fits and
    // only its empty references can rule it out.
    sequence->bulletTackingSetup.insert(sequence->bulletTackingSetup.begin(), BulletTrackingSetup{{}, 10, 100});
    eng::LogCapture log(W().GetLog());
    Shoot(30.0f);
    // A single error shows that each setup is looked at once per shot and that the complete one
    // raises none.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    ASSERT_TRUE(sequence->trackInstance);
    EXPECT_EQ(sequence->trackInstance->Name(), "Track");
}

} // namespace
