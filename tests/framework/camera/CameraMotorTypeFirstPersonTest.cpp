/*
 * Drives a first-person camera motor through simulated frames and checks both the angles it aims
 * for and the view the controller shows. Pointer events are queued, the next frame consumes them,
 * and targetRotationX and targetRotationY hold the result after that one frame. The controller's
 * forward vector follows with smoothing, so checks on a settled view run 60 frames first. Angles
 * and the last pointer position carry over from step to step within a test, so its steps cannot be
 * reordered or dropped on their own. The headbob formula is static and is tested without a World.
 */
#include "framework/camera/CameraMotorTypeFirstPerson.h"

#include "framework/camera/CameraController.h"
#include "framework/camera/CameraMotorTypeFixed.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/PlatformIdentity.h"
#include "engine/math/Mathf.h"
#include "tests/framework/camera/CameraFixture.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using namespace Tavrin::Camera;
using eng::Vector3;

TEST(CameraMotorTypeFirstPersonHeadbob, NoneUpToHalfTheRunSpeedAndAllOfItFromTheRunSpeedOn) {
    const Vector3 amount{0.1f, 0.05f, 0.01f};
    // At time 0.5 with period 0.25 the sideways sine runs at twice the rate: sin(4) there, sin(2) up and forward.
    const Vector3 full{0.1f * std::sin(4.0f), 0.05f * std::sin(2.0f), 0.01f * std::sin(2.0f)};
    struct Case {
        float speed, runSpeed, share;
    };
    // The share rises linearly from half the run speed to the run speed: 3 of 4 gives (3 - 2) / 2
    // = 0.5, and 9 of 4 is held at 1. A run speed of zero must give no bob, not a division by
    // zero.
    for (const Case& c :
         {Case{2, 4, 0}, Case{1, 4, 0}, Case{3, 4, 0.5f}, Case{4, 4, 1}, Case{9, 4, 1}, Case{3, 0, 0}}) {
        const Vector3 bob = CameraMotorTypeFirstPerson::HeadbobOffset(c.speed, c.runSpeed, 0.25f, amount, 0.5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(bob[i], full[i] * c.share, 1e-6f) << "speed " << c.speed << " of " << c.runSpeed;
    }
}

class CameraMotorTypeFirstPersonTest : public test::CameraFixture {
protected:
    /// The player at the origin turned by `euler`, the camera in its head.
    void Start(Vector3 euler = {}) {
        // The player is placed and turned before the motor wakes, and the motor exists before the
        // camera that starts on it. Tests that need another setup, such as a different starting
        // motor, build the scene themselves.
        player = &MakePlayer({0, 0, 0}, euler);
        head = &MakeMotor<CameraMotorTypeFirstPerson>("Head", {0, 0, 0});
        controller = &MakeCamera(&MotorOf(*head));
        Frames(1);
    }
    Vector3 Forward() const { return controller->GetTransform().Forward(); }
    void MoveMouse(float x, float y) { input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, {x, y})); }

    eng::SceneObject* player = nullptr;
    CameraMotorTypeFirstPerson* head = nullptr;
    CameraController* controller = nullptr;
};

struct PitchCase {
    float playerPitch; // Euler x: positive looks down
    float viewUp;      // where the view settles, degrees above the horizon
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PitchCase; without it a failure would print the raw bytes of the case.
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << "player pitch " << c.playerPitch;
}

class CameraMotorTypeFirstPersonPitch : public CameraMotorTypeFirstPersonTest,
                                        public ::testing::WithParamInterface<PitchCase> {};

// The pitch is taken from the player's Euler x angle as it reads: looking up 10 degrees reads 350, which the clamp
// makes the steepest look up, and looking down reads as looking up.
TEST_P(CameraMotorTypeFirstPersonPitch, ThePitchIsThePlayersEulerXAngleAsItReads) {
    Start({GetParam().playerPitch, 0, 0});
    // One second of frames lets the smoothing settle. Forward is a unit vector, so the arcsine of
    // its y is the elevation in degrees above the horizon.
    Frames(60);
    EXPECT_NEAR(eng::math::Rad2Deg(std::asin(Forward().y)), GetParam().viewUp, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, CameraMotorTypeFirstPersonPitch,
                         ::testing::Values(PitchCase{0, 0}, PitchCase{10, 10}, PitchCase{-10, 60}),
                         [](const ::testing::TestParamInfo<PitchCase>& p) {
                             // Googletest accepts only letters, digits and underscores in a test
                             // name, and a plain -10 would break that.
                             return test::ParamName("player", p.param.playerPitch);
                         });

TEST_F(CameraMotorTypeFirstPersonTest, TheMouseTurnsTheViewUnlessACursorLockChangeMadeTheMove) {
    Start();
    // Gives the motor a known pointer position, from which the next move is measured as a
    // difference.
    MoveMouse(100, 100);
    Frames(1);
    MoveMouse(105, 97); // 5 right, 3 up at sensitivity 2
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 10.0f, 1e-5f);
    EXPECT_NEAR(head->targetRotationY, 6.0f, 1e-5f);
    W().SetTimeScale(0.5f);
    // 5 pixels at sensitivity 2 would add 10 degrees; at half time scale they add 5, from 10 to
    // 15.
    MoveMouse(110, 97);
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 15.0f, 1e-5f) << "scaled by the time scale";
    W().SetTimeScale(1.0f);

    input.SetCursorLockMode(eng::CursorLockMode::Locked);
    MoveMouse(300, 97); // the warp of the lock
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 15.0f, 1e-5f) << "the jump of a lock change is dropped";
    EXPECT_EQ(head->cursorLock, eng::CursorLockMode::Locked);
    // The dropped jump still moved the reference position to 300, so this is a move of 1 pixel and
    // adds 2 degrees. Measured from 110 it would add far more.
    MoveMouse(301, 97);
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 17.0f, 1e-5f);

    // 97 pixels at sensitivity 2 add 194 degrees to the 6 already there; the target itself is
    // clamped to 60, not just the view made from it.
    MoveMouse(301, 0); // 97 up: far past the pitch limit
    Frames(1);
    EXPECT_EQ(head->targetRotationY, 60.0f) << "half of maxPitch";
    Frames(60);
    EXPECT_NEAR(eng::math::Rad2Deg(std::asin(Forward().y)), 60.0f, 0.05f);

    head->rotateInput = CameraMotorTypeFirstPerson::RotateInput::HoldRightMouse;
    // These 10 pixels are lost, not saved up: once button 1 is down, the move from 311 to 312 adds
    // just 2 degrees, from 17 to 19.
    MoveMouse(311, 0);
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 17.0f, 1e-5f) << "not without the button";
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, {311, 0}, eng::MOUSE_POINTER, 1));
    MoveMouse(312, 0);
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 19.0f, 1e-5f);
}

TEST_F(CameraMotorTypeFirstPersonTest, OnAHandsetAFingerMovingOnTheRightHalfTurnsTheView) {
    eng::PlatformIdentity handset{false, true};
    // Registered before Start, so the platform is already a handset when the camera components
    // wake.
    W().SetService<eng::PlatformIdentity>(&handset);
    Start();
    auto touch = [&](eng::PointerKind kind, float x, float y, int id) {
        input.QueueEvent(eng::InputEvent::Pointer(kind, {x, y}, id));
    };
    touch(eng::PointerKind::Down, 200, 300, 0); // left half
    touch(eng::PointerKind::Down, 1000, 300, 1);
    Frames(1);
    // This finger goes 100 pixels right and 100 up, far more than the other one does later, so a
    // zero here cannot be a rounding matter.
    touch(eng::PointerKind::Move, 300, 200, 0);
    Frames(1);
    EXPECT_EQ(head->targetRotationX, 0.0f) << "the left half does not turn the view";
    // 64 of 1280 pixels right and 36 of 720 up, × 10 × sensitivity 2: one degree each.
    touch(eng::PointerKind::Move, 1064, 264, 1);
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 1.0f, 1e-5f);
    EXPECT_NEAR(head->targetRotationY, 1.0f, 1e-5f);
    // The first move sets the reference and the second goes 40 pixels right, which as mouse input
    // would turn the view by 80 degrees.
    MoveMouse(10, 10);
    Frames(1);
    MoveMouse(50, 10);
    Frames(1);
    EXPECT_NEAR(head->targetRotationX, 1.0f, 1e-5f) << "a handset has no mouse to turn it";
}

TEST_F(CameraMotorTypeFirstPersonTest, ThePlayersModelHidesWhileInItsHeadAndTheViewHoldsWhileItCannotBeSteered) {
    eng::SceneObject& p = MakePlayer({0, 0, 0});
    eng::SceneObject& model = W().CreateObject("Model");
    model.GetTransform().SetParent(&p.GetTransform(), false);
    auto& animator = p.AddComponent<Tavrin::Characters::CharacterAnimator>();
    animator.animator = eng::Ref<eng::Animator>(model.AddComponent<eng::Animator>());
    auto& character = p.AddComponent<Tavrin::Characters::Character>();
    head = &MakeMotor<CameraMotorTypeFirstPerson>("Head", {0, 0, 0});
    auto& aside = MakeMotor<CameraMotorTypeFixed>("Aside", {5, 0, 0});
    // Starting on the other motor keeps the model visible at first, so the test sees the change to
    // the head hide it. That check runs with no frame in between: the hiding happens inside the
    // ChangeCameraMotor call.
    controller = &MakeCamera(&MotorOf(aside));
    Frames(1);
    EXPECT_TRUE(model.ActiveSelf());
    controller->ChangeCameraMotor(&MotorOf(*head), 0.0f);
    EXPECT_FALSE(model.ActiveSelf()) << "Hide3DModel";

    character.characterLocomotion.isControllable = false;
    // Sets the pointer reference and lets a frame pass before the view is recorded, so the
    // 50-pixel move below is the one input that could disturb it. The comparison is exact because
    // even a slight drift would mean the view is still being steered.
    MoveMouse(100, 100);
    Frames(1);
    const Vector3 held = Forward();
    MoveMouse(150, 100);
    Frames(5);
    EXPECT_TRUE(Vector3::ExactlyEqual(Forward(), held)) << "the view holds";
    character.characterLocomotion.isControllable = true;
    // The player faces +z, so a turn to the right makes the forward x positive. 10 pixels are 20
    // degrees, whose sine of 0.34 clears the bound; the check asks for a turn, not for an exact
    // angle.
    MoveMouse(160, 100);
    Frames(30);
    EXPECT_GT(Forward().x, 0.1f) << "and turns again";

    controller->ChangeCameraMotor(&MotorOf(aside), 0.0f);
    EXPECT_TRUE(model.ActiveSelf()) << "shown again when the camera leaves its head";
}

} // namespace
