/*
 * Drives the player's shooting from a tap on the fire button to its effects on ammunition, sound,
 * enemies, events and bullets. A press is only latched by the button; the controller's update in
 * the next frame takes it, casts a ray through the middle of the view and decides what happens. An
 * enemy that is not the last dies at once, while the last one is frozen and then killed at once or
 * by a flying bullet, depending on distance. Most tests empty the journal right before firing, so
 * that its entries belong to that shot, and the order of entries often matters.
 */
#include "engine/core/ActivationHold.h"
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/ZombieBuilder.h"
#include "tests/support/ParamName.h"

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/common/GameNames.h"
#include "game/shooting/PlayerShootingController.h"
#include "game/shooting/Scope.h"

#include "framework/characters/LocomotionSystemDirectional.h"
#include "framework/variables/GlobalVariablesUtilities.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// A rig at the origin looking along +z (camera, scope 10-60, muzzle at the camera), a fire button and a zoom
/// slider (0 to 60) on a canvas, and the bullet-time sequence. Zombies are added by the tests.
class ShootingTest : public test::GameFixture {
protected:
    // Builds things in the order they depend on each other: camera and scope, widgets, bullet
    // prototype, and last the controller that refers to them all. Tests change single references
    // or values afterwards, so what is set here must be a complete, working setup.
    void SetUp() override {
        eng::SceneObject& cameraObject = W().CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<eng::Camera>();
        scopeAnimator = &cameraObject.AddComponent<eng::Animator>();
        scope = &cameraObject.AddComponent<Scope>();
        scope->scopeCamera = eng::Ref<eng::Camera>(camera);
        scope->minScopeFOV = 10.0f;
        scope->maxScopeFOV = 60.0f;

        eng::SceneObject& canvas = W().CreateObject("Canvas");
        canvas.AddComponent<eng::UiRect>();
        canvas.AddComponent<eng::Canvas>();
        button = &Widget<eng::Button>("ShootButton", canvas, {1000, 100});
        slider = &Widget<eng::Slider>("ZoomSlider", canvas, {1150, 400});
        // The same as the widest field of view. The slider's value is taken off that: 25 gives 35,
        // and 60 gives 0, which the scope then limits to 10.
        slider->maxValue = 60.0f;

        sequence = &W().CreateObject("BulletTime").AddComponent<BulletTimeController>();
        // A template's prototype, built as the loader builds one: never activated, so its Bullet never runs.
        eng::ActivationHold hold(W());
        // The shared pointer keeps the detached prototype alive for the prefab and for the tests
        // that spoil it.
        bulletPrototype = W().CreateDetachedObject("Bullet").shared_from_this();
        eng::SceneObject& visual = W().CreateDetachedObject("Visual");
        visual.GetTransform().SetParent(&bulletPrototype->GetTransform(), false);
        bulletPrototype->AddComponent<Bullet>().visualTransform = eng::Ref<eng::Transform>(&visual.GetTransform());
        // Let go before the shooter is built, whose hooks have to run when it is switched on.
        hold.Release();

        // Built switched off, so the controller's hooks see every reference in place.
        eng::SceneObject& shooter = W().CreateObject("Shooter");
        shooter.SetActive(false);
        source = &shooter.AddComponent<eng::AudioSource>();
        // Otherwise the source could start by itself and add a play entry that no shot caused.
        source->playOnAwake = false;
        controller = &shooter.AddComponent<PlayerShootingController>();
        controller->bulletTimeController = eng::Ref<BulletTimeController>(sequence);
        controller->bulletPrefab.prototype = bulletPrototype;
        controller->bulletSpawnTransform = eng::Ref<eng::Transform>(&cameraObject.GetTransform());
        controller->scope = eng::Ref<Scope>(scope);
        controller->shootButton = eng::Ref<eng::Button>(button);
        controller->zoomSlider = eng::Ref<eng::Slider>(slider);
        // A launched bullet is expected to report this number as its speed.
        controller->shootingForce = 10.0f;
        controller->minDistanceToPlayAnimation = 30.0f;
        controller->audioSource = eng::Ref<eng::AudioSource>(source);
        controller->shootingSound.asset = test::TestClip("shot", 0.2f);
        controller->emptyAmmoSound.asset = test::TestClip("empty", 0.1f);
        shooter.SetActive(true);

        SetGlobal(GameNames::TOTAL_AMMO, 50);
        // With three enemies a single hit is never the last one; tests about the last enemy set
        // this to 1.
        SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 3);
        // Lets the new objects run their first updates, then throws away what the setup wrote to
        // the journal.
        Frames(1);
        TakeJournal();
    }

    // Anchors and pivot lie at the lower left corner, so `at` is that corner of the widget. At 100
    // by 200 the button covers x 1000 to 1100 and the slider 1150 to 1250; they must not overlap,
    // or a tap meant for one could reach the other.
    template <class T> T& Widget(const std::string& name, eng::SceneObject& canvas, eng::Vector2 at) {
        eng::SceneObject& o = W().CreateObject(name);
        o.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto& rect = o.AddComponent<eng::UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = {100, 200};
        o.AddComponent<eng::Image>();
        return o.AddComponent<T>();
    }

    /// A tap on the fire button, the frame that latches it and the frame that fires.
    void Fire() {
        Press("ShootButton");
        // The first frame delivers the tap after its updates and so only latches it; the second
        // one shoots.
        Frames(2);
    }
    /// Where the camera's centre ray hits, as the controller sees it.
    eng::Vector3 AimedPoint() {
        // Casts the ray again, so the answer is valid only while the target stands still. A miss
        // is recorded as a failure and gives the zero vector, which avoids reading an empty
        // result.
        auto hit = physics.Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}));
        EXPECT_TRUE(hit.has_value());
        return hit ? hit->point : eng::Vector3{};
    }
    // Tests expect 0 here while the prototype exists, so the count must cover launched bullets
    // only.
    std::size_t Bullets() { return W().FindAll<Bullet>().size(); }

    eng::Camera* camera = nullptr;
    eng::Animator* scopeAnimator = nullptr;
    Scope* scope = nullptr;
    eng::Button* button = nullptr;
    eng::Slider* slider = nullptr;
    BulletTimeController* sequence = nullptr;
    std::shared_ptr<eng::SceneObject> bulletPrototype;
    eng::AudioSource* source = nullptr;
    PlayerShootingController* controller = nullptr;
};

TEST_F(ShootingTest, APressFiresInTheFrameAfterItIsLatched) {
    test::MakeZombie(W(), "Zombie", {0, 0, 10});
    Frames(1);
    TakeJournal();

    Press("ShootButton");
    Frames(1);
    EXPECT_TRUE(controller->isShooting) << "the button is handled after the frame's updates";
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 50.0f);
    Frames(1);
    EXPECT_FALSE(controller->isShooting);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 49.0f);
    // The shot is heard through a source of the audio manager, unlike the empty click, which plays
    // on the shooter's own source.
    EXPECT_THAT(TakeJournal(), Contains("audio play shot Tavrin.Audio.AudioManager(singleton)/sound2D_1"));
}

TEST_F(ShootingTest, TwoPressesInOneFrameFireOneShot) {
    // Two fingers, told apart by their pointer ids. The latch is a flag and not a counter, so both
    // presses merge into one shot.
    Press("ShootButton", 1000);
    Press("ShootButton", 1001);
    // One frame more than a shot needs, so that a second shot, if one were kept, would show up.
    Frames(3);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 49.0f);
    EXPECT_THAT(TakeJournal("pref"), ElementsAre("pref total-ammo 49"));
}

class EmptyMagazineTest : public ShootingTest, public ::testing::WithParamInterface<float> {};

TEST_P(EmptyMagazineTest, APressClicksTellsTheLevelAndSpendsNothing) {
    test::Zombie zombie = test::MakeZombie(W(), "Zombie", {0, 0, 10});
    SetGlobal(GameNames::TOTAL_AMMO, GetParam());
    Frames(1);
    TakeJournal();

    Fire();
    EXPECT_THAT(TakeJournal(), ElementsAre("audio play empty Shooter", "event no-ammo-left Shooter"));
    // Setting the global does not write the preference, so a key found here would mean that a shot
    // was booked.
    EXPECT_FALSE(prefs->HasKey(GameNames::TOTAL_AMMO));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 3.0f) << "no ray is cast";
    EXPECT_FALSE(zombie.character->IsRagdoll());
}

// NaN fails every ordered comparison, so it is refused only if the controller asks for a count
// above zero; a test for zero or less would let it shoot.
INSTANTIATE_TEST_SUITE_P(NotAboveZero, EmptyMagazineTest,
                         ::testing::Values(0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()),
                         [](const auto& p) { return test::ParamName("totalAmmo", p.param); });

// Any count above zero allows a shot, and a whole round is always taken: 0.5 - 1 = -0.5, in the
// variable and in the store alike.
TEST_F(ShootingTest, AFractionLeftStillFiresAndGoesBelowZero) {
    SetGlobal(GameNames::TOTAL_AMMO, 0.5f);
    TakeJournal();
    Fire();
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), -0.5f);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_AMMO), -0.5f);
}

TEST_F(ShootingTest, AMissOrAHitOutsideAnEnemySpendsTheShotOnly) {
    // This shot costs a round too, which is why 50 has become 48 after the second one. Its journal
    // entries are dropped before the wall is hit.
    Fire(); // nothing in the line of sight
    eng::SceneObject& wall = W().CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 20});
    wall.AddComponent<eng::BoxCollider>().size = {10, 10, 1};
    TakeJournal();
    Fire();

    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 48.0f);
    // The exact list proves that no event is sent, and fixes the order: sound, preference,
    // variable.
    EXPECT_THAT(TakeJournal(), ElementsAre(HasSubstr("audio play shot"), "pref total-ammo 48", "var total-ammo 48"));
    EXPECT_EQ(Tavrin::Variables::VariablesManager::GetGlobal(GameNames::ENEMY_OBJECT).ToText(), std::nullopt);
}

TEST_F(ShootingTest, AnEnemyThatIsNotTheLastDiesAtOnce) {
    // Well beyond the minimum distance of 30, and still no bullet: distance counts only for the
    // last enemy.
    test::Zombie zombie = test::MakeZombie(W(), "Zombie", {0, 0, 50});
    Frames(1);
    TakeJournal();
    Fire();
    EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-shot-but-continue Zombie/Body"));
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 2.0f);
    EXPECT_TRUE(zombie.character->IsRagdoll());
    EXPECT_EQ(Bullets(), 0u);
}

// The smallest possible step in a float separates the two outcomes, so the cases pin the
// comparison itself and not just values near it.
struct LastEnemyCase {
    int minDistanceStep; ///< ULPs above the shot distance that minDistanceToPlayAnimation is set to
    bool bullet;
};

void PrintTo(const LastEnemyCase& c, std::ostream* os) {
    *os << "min distance step " << c.minDistanceStep << (c.bullet ? ", bullet" : ", no bullet");
}

class LastEnemyTest : public ShootingTest, public ::testing::WithParamInterface<LastEnemyCase> {};

TEST_P(LastEnemyTest, TheLastEnemyIsFrozenThenKilledAtOnceOrByABullet) {
    test::Zombie zombie = test::MakeZombie(W(), "Zombie", {0, 0, 30});
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1);
    // Walking on the spot (no speed), so the point hit stays where the distance is measured.
    zombie.character->characterLocomotion.runSpeed = 0.0f;
    // Gives the zombie a direction to walk in, so that the zero direction found after the shot
    // shows it was halted.
    zombie.character->characterLocomotion.SetDirectionalDirection({0, 0, -1});
    Frames(1);
    // Measured from the actual hit point, since the ray meets the body's surface and not its
    // centre at 30.
    float limit = eng::Vector3::Distance(AimedPoint(), controller->bulletSpawnTransform->Position());
    // With 0 steps the distance equals the minimum and the bullet flies; one step puts the minimum
    // just above the distance, and the enemy dies at once.
    for (int i = 0; i < GetParam().minDistanceStep; ++i)
        limit = std::nextafter(limit, std::numeric_limits<float>::infinity());
    controller->minDistanceToPlayAnimation = limit;
    TakeJournal();

    Fire();
    EXPECT_FALSE(zombie.animator->Enabled());
    // The cast gives null if another locomotion system is current; the assertion below stops the
    // test before it is used.
    const auto* halted = dynamic_cast<const Tavrin::Characters::LocomotionSystemDirectional*>(
        zombie.character->characterLocomotion.CurrentLocomotionSystem());
    ASSERT_NE(halted, nullptr);
    EXPECT_EQ(halted->desiredDirection, eng::Vector3::zero);
    // The variable names the object that was hit, the body, and not the zombie's root.
    EXPECT_EQ(Tavrin::Variables::VariablesManager::GetGlobal(GameNames::ENEMY_OBJECT).ToText(), "Body");
    if (GetParam().bullet) {
        // Only the announcement has been sent so far. The kill event and the lower count follow
        // when the bullet arrives.
        EXPECT_THAT(TakeJournal("event"), ElementsAre("event enemy-will-die-soon Zombie/Body"));
        ASSERT_EQ(Bullets(), 1u);
        Bullet& bullet = *W().FindFirst<Bullet>();
        EXPECT_EQ(bullet.GetBulletSpeed(), 10.0f);
        EXPECT_EQ(bullet.GetHitEnemyTransform(), &zombie.body->GetTransform());
        EXPECT_EQ(bullet.hitPoint, AimedPoint());
        EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 1.0f) << "the bullet reports later";
    } else {
        // Both events come from the same shot, and listeners get the announcement before the kill.
        EXPECT_THAT(TakeJournal("event"),
                    ElementsAre("event enemy-will-die-soon Zombie/Body", "event enemy-shot Zombie/Body"));
        EXPECT_EQ(Bullets(), 0u);
        EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    }
}

// At exactly the minimum distance the bullet flies; just below it the kill comes at once.
INSTANTIATE_TEST_SUITE_P(Distances, LastEnemyTest, ::testing::Values(LastEnemyCase{0, true}, LastEnemyCase{1, false}),
                         [](const auto& p) { return test::ParamName("minDistanceStep", p.param.minDistanceStep); });

TEST_F(ShootingTest, TheBulletAppearsAtTheMuzzleAndFliesToTheHitPoint) {
    test::MakeZombie(W(), "Zombie", {0, 0, 40});
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1);
    eng::SceneObject& muzzle = W().CreateObject("Muzzle");
    // Off the camera's axis and turned by 10 degrees, so that the muzzle's pose, the camera's ray
    // and the line of flight all differ.
    muzzle.GetTransform().SetPosition({0.5f, -0.5f, 1.0f});
    muzzle.GetTransform().SetEulerAngles({0, 10, 0});
    controller->bulletSpawnTransform = eng::Ref<eng::Transform>(&muzzle.GetTransform());
    Frames(1);

    Fire();
    Bullet* bullet = W().FindFirst<Bullet>();
    ASSERT_NE(bullet, nullptr);
    // The bullet takes its rotation from the muzzle but flies along its own direction, which runs
    // from the muzzle to the point the camera aimed at.
    EXPECT_EQ(bullet->GetTransform().Rotation(), muzzle.GetTransform().Rotation());
    const eng::Vector3 expected = (AimedPoint() - eng::Vector3{0.5f, -0.5f, 1.0f}).Normalized();
    EXPECT_NEAR(eng::Vector3::Distance(bullet->direction, expected), 0.0f, 1e-6f);
    EXPECT_FALSE(sequence->activeBullet) << "no camera setups: nothing to follow";

    // Stops at the first frame in which the count changes. The limit of 400 frames keeps a bullet
    // that never arrives from hanging the test; the check below then fails.
    for (int i = 0; i < 400 && Number(GameNames::LEVEL_ENEMY_COUNT) == 1.0f; ++i)
        Frames(1);
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 0.0f);
    // The journal still holds everything since the setup, including the earlier announcement, so
    // this looks for one entry among several.
    EXPECT_THAT(TakeJournal("event"), Contains("event enemy-shot Zombie/Body"));
}

// Each case breaks one thing in a working setup. `spoil` is a plain function pointer, so its
// lambdas cannot capture and reach everything through the controller or the global variables.
// `error` is the message after the common prefix.
struct MisconfiguredCase {
    const char* name;
    void (*spoil)(PlayerShootingController&);
    const char* error;
};

void PrintTo(const MisconfiguredCase& c, std::ostream* os) {
    *os << c.name;
}

class MisconfiguredShotTest : public ShootingTest, public ::testing::WithParamInterface<MisconfiguredCase> {};

// A shot the scene cannot make is refused whole, before anything is spent or launched, and the press is taken,
// so the error is logged once and not in every later frame.
TEST_P(MisconfiguredShotTest, IsLoggedOnceAndLeavesNothingHalfDone) {
    test::Zombie zombie = test::MakeZombie(W(), "Zombie", {0, 0, 40});
    SetGlobal(GameNames::LEVEL_ENEMY_COUNT, 1); // the last one, far enough for a bullet
    Frames(1);
    // Done after the scene has run, so the controller started with valid references and has to
    // notice the fault when it shoots.
    GetParam().spoil(*controller);
    TakeJournal();
    eng::LogCapture log(W().GetLog());

    Fire();
    // If the press stayed latched, each of these frames would try again and log another error.
    Frames(3);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "PlayerShootingController on 'Shooter': " + std::string(GetParam().error)));
    EXPECT_FALSE(controller->isShooting) << "the press was taken";
    EXPECT_EQ(Number(GameNames::LEVEL_ENEMY_COUNT), 1.0f);
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "no sound, no preference, no variable, no event";
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_TRUE(zombie.animator->Enabled()) << "not frozen";
    // Read straight from the variable's number field, because one case has changed its type; the
    // stored 50 must be untouched all the same.
    EXPECT_EQ(Tavrin::Variables::GlobalVariablesUtilities::Get(GameNames::TOTAL_AMMO)->varNum.value, 50.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MisconfiguredShotTest,
    ::testing::Values(
        MisconfiguredCase{"TotalAmmoNotANumber",
                          [](PlayerShootingController&) {
                              // The variable stays declared and keeps its value; only its type no
                              // longer says Number.
                              Tavrin::Variables::GlobalVariablesUtilities::Get(GameNames::TOTAL_AMMO)->type = 0;
                          },
                          "\"total-ammo\" is not a declared Number variable"},
        MisconfiguredCase{"AmmoKeyUndeclared", [](PlayerShootingController& c) { c.ammoKey = "no-such-counter"; },
                          "\"no-such-counter\" is not a declared Number variable"},
        MisconfiguredCase{"NoSpawnTransform", [](PlayerShootingController& c) { c.bulletSpawnTransform.Reset(); },
                          "no bulletSpawnTransform"},
        MisconfiguredCase{"NoBulletTimeController", [](PlayerShootingController& c) { c.bulletTimeController.Reset(); },
                          "no bulletTimeController"},
        MisconfiguredCase{"BulletWithoutItsModel",
                          [](PlayerShootingController& c) {
                              // Changes the prototype itself, which the fixture shares with the
                              // prefab. SetUp builds a new one for each test, so the damage does
                              // not spread.
                              c.bulletPrefab.prototype->GetComponent<Bullet>()->visualTransform.Reset();
                          },
                          "the bulletPrefab's Bullet has no visualTransform"}),
    [](const ::testing::TestParamInfo<MisconfiguredCase>& param) { return std::string(param.param.name); });

TEST_F(ShootingTest, TheScopeFollowsTheSliderAFrameAfterItComesUp) {
    EXPECT_FALSE(controller->isScopeEnabled);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    // An arbitrary value that nothing else sets, so the return to 60 must come from the
    // controller's update.
    camera->fieldOfView = 33.0f;
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 60.0f) << "at the slider's minimum the scope is reset every frame";

    slider->SetValue(25.0f); // as a drag delivers it: after the frame's updates
    EXPECT_TRUE(controller->isScopeEnabled);
    // The slider's callback runs inside SetValue, before a frame passes: 60 - 25 = 35. The camera
    // follows only in later updates.
    EXPECT_EQ(controller->scrollInput, 35.0f);
    Frames(1);
    EXPECT_TRUE(scopeAnimator->GetBool(Scope::SCOPE));
    EXPECT_EQ(camera->fieldOfView, 60.0f) << "the first frame with the scope up starts at the widest view";
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 35.0f);

    // Asks for 60 - 60 = 0 degrees, which the scope raises to its minimum of 10. The scope is
    // already up, so one frame is enough this time.
    slider->SetValue(60.0f);
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 10.0f) << "limited to the full zoom";
    slider->SetValue(0.0f);
    Frames(1);
    EXPECT_FALSE(scopeAnimator->GetBool(Scope::SCOPE));
    EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(ShootingTest, APressLatchedWhileSwitchedOffFiresWhenSwitchedOnAgain) {
    controller->Object().SetActive(false);
    // The button sits on the canvas and stays active, so the press still reaches the switched-off
    // controller's latch. No update runs to take it until the controller is switched on, and then
    // a single frame fires.
    Press("ShootButton");
    Frames(3);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 50.0f);
    controller->Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 49.0f);
}

} // namespace
