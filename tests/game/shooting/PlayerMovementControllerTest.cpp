#include "tests/game/support/GameFixture.h"
#include "tests/support/ParamName.h"

#include "game/shooting/PlayerMovementController.h"
#include "game/shooting/Scope.h"

#include "engine/camera/Camera.h"
#include "engine/input/WidgetInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The aiming rig: "Rig" (yaw, turned 30 degrees at the start) with the controller, its child "Rifle" (pitch)
/// carrying the scope camera (limits 10 and 60, at the widest view), and a joystick widget "Joystick" on a canvas,
/// driven by pointer events as a player's thumb drives it.
class PlayerMovementTest : public test::GameFixture {
protected:
    void SetUp() override {
        eng::SceneObject& canvas = W().CreateObject("Canvas");
        canvas.AddComponent<eng::UiRect>();
        canvas.AddComponent<eng::Canvas>();
        eng::SceneObject& stickObject = W().CreateObject("Joystick");
        stickObject.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto& rect = stickObject.AddComponent<eng::UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {100, 100};
        rect.sizeDelta = {200, 200};
        stickObject.AddComponent<eng::Image>();
        stick = &stickObject.AddComponent<eng::Joystick>();

        eng::SceneObject& rig = W().CreateObject("Rig");
        rig.SetActive(false);
        rig.GetTransform().SetEulerAngles({0, 30, 0});
        eng::SceneObject& rifle = W().CreateObject("Rifle");
        rifle.GetTransform().SetParent(&rig.GetTransform(), false);
        camera = &rifle.AddComponent<eng::Camera>();
        scope = &rifle.AddComponent<Scope>();
        scope->scopeCamera = eng::Ref<eng::Camera>(camera);
        scope->minScopeFOV = 10.0f;
        scope->maxScopeFOV = 60.0f;
        camera->fieldOfView = 60.0f;
        aim = &rig.AddComponent<PlayerMovementController>();
        aim->scope = eng::Ref<Scope>(scope);
        aim->rifleTransformParent = eng::Ref<eng::Transform>(&rifle.GetTransform());
        aim->maxMouseSensivity = 40.0f;
        aim->Joystick = eng::Ref<eng::Joystick>(stick);
        rig.SetActive(true);
        Frames(1);
    }

    /// Puts a thumb down on the stick at `deflection` (x right, y up), delivered in the next frame; it stays.
    void Hold(eng::Vector2 deflection) {
        const auto info = input.LocateWidget("Joystick");
        ASSERT_TRUE(info.has_value());
        at = eng::StickPoint(*info, deflection);
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, at, THUMB));
    }
    void Release() { input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, at, THUMB)); }

    float Yaw() const { return aim->GetTransform().LocalEulerAngles().y; }
    eng::Quaternion Pitch() const { return aim->rifleTransformParent->LocalRotation(); }

    static constexpr int THUMB = 1002;
    eng::Vector2 at;
    eng::Joystick* stick = nullptr;
    eng::Camera* camera = nullptr;
    Scope* scope = nullptr;
    PlayerMovementController* aim = nullptr;
};

TEST_F(PlayerMovementTest, TheStartAnglesAndSensitivityComeFromTheRigAndItsSetting) {
    EXPECT_FLOAT_EQ(aim->currentRotationY, 30.0f);
    EXPECT_EQ(aim->currentRotationX, 0.0f);
    EXPECT_EQ(aim->mouseSensivity, 6.0f) << "replaced by the zoom's in the first frame";
}

struct ZoomCase {
    float fieldOfView;
    float degreesPerSecond;
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << "field of view " << c.fieldOfView << ", degrees per second " << c.degreesPerSecond;
}

class AimSpeedTest : public PlayerMovementTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(AimSpeedTest, FullRightForOneSecondTurnsByTheZoomsSensitivity) {
    scope->SetScopeFOV(GetParam().fieldOfView);
    Hold({1, 0});
    Frames(1); // the thumb lands after this frame's updates
    ASSERT_NEAR(stick->Horizontal(), 1.0f, 1e-6f);
    const eng::Quaternion pitch = Pitch();

    Frames(60); // one second of game time
    EXPECT_NEAR(aim->mouseSensivity, GetParam().degreesPerSecond, 1e-5f);
    EXPECT_NEAR(Yaw(), 30.0f + GetParam().degreesPerSecond, 1e-3f);
    EXPECT_NEAR(aim->currentRotationY, 30.0f + GetParam().degreesPerSecond, 1e-3f);
    EXPECT_EQ(aim->currentRotationX, 0.0f);
    EXPECT_NEAR(eng::Quaternion::Angle(Pitch(), pitch), 0.0f, 1e-3f);
}

// 6 at the widest view, linear in the zoom fraction, but never below a tenth of it.
INSTANTIATE_TEST_SUITE_P(Zooms, AimSpeedTest,
                         ::testing::Values(ZoomCase{60, 6.0f}, ZoomCase{35, 3.0f}, ZoomCase{12.5f, 0.6f},
                                           ZoomCase{10, 0.6f}),
                         [](const auto& p) { return test::ParamName("fieldOfView", p.param.fieldOfView); });

struct PitchCase {
    float vertical;
    float limit;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << "vertical " << c.vertical << ", limit " << c.limit;
}

class PitchLimitTest : public PlayerMovementTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchLimitTest, HeldLongThePitchStopsAtTheLimit) {
    Hold({0, GetParam().vertical});
    Frames(1);
    Frames(200, 0.1f); // 20 s at 6 degrees per second
    EXPECT_EQ(aim->currentRotationX, GetParam().limit);
    EXPECT_NEAR(eng::Quaternion::Angle(Pitch(), eng::Quaternion::Euler(GetParam().limit, 0, 0)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(aim->currentRotationY, 30.0f);
}

// Up lowers the angle, which tilts the view up.
INSTANTIATE_TEST_SUITE_P(Directions, PitchLimitTest,
                         ::testing::Values(PitchCase{1.0f, -90.0f}, PitchCase{-1.0f, 90.0f}),
                         [](const auto& p) { return test::ParamName("vertical", p.param.vertical); });

TEST_F(PlayerMovementTest, WithoutDeflectionRotationsSetElsewhereStay) {
    const eng::Quaternion rigTurn = eng::Quaternion::Euler(5, 120, 7);
    const eng::Quaternion rifleTurn = eng::Quaternion::Euler(20, 0, 3);
    aim->GetTransform().SetLocalRotation(rigTurn);
    aim->rifleTransformParent->SetLocalRotation(rifleTurn);
    Frames(30);
    EXPECT_TRUE(eng::Quaternion::ExactlyEqual(aim->GetTransform().LocalRotation(), rigTurn));
    EXPECT_TRUE(eng::Quaternion::ExactlyEqual(Pitch(), rifleTurn));

    // Released, the stick reads 0 again and the rig stays where the stick left it.
    Hold({-1, 0});
    Frames(10);
    Release(); // lands after the updates of the next frame, which still turns: 10 frames in all
    Frames(1);
    const eng::Quaternion left = aim->GetTransform().LocalRotation();
    EXPECT_NEAR(aim->currentRotationY, 29.0f, 1e-3f) << "its own angle, not the one set elsewhere";
    Frames(30);
    EXPECT_TRUE(eng::Quaternion::ExactlyEqual(aim->GetTransform().LocalRotation(), left));
}

TEST_F(PlayerMovementTest, TheRigidBodyOnItsObjectIsFoundWhenItIsCreated) {
    EXPECT_FALSE(aim->rb) << "the rig has none";
    eng::SceneObject& other = W().CreateObject("Other");
    other.SetActive(false);
    eng::RigidBody& body = other.AddComponent<eng::RigidBody>();
    PlayerMovementController& found = other.AddComponent<PlayerMovementController>();
    other.SetActive(true);
    EXPECT_EQ(found.rb.Get(), &body);
}

/// The shooting range of the game's content: its joystick turns the player rig.
class RangeAimTest : public test::GameFixture {};

TEST_F(RangeAimTest, TheRangesJoystickTurnsThePlayerRig) {
    ASSERT_TRUE(Load("Range"));
    Frames(2);
    const auto info = input.LocateWidget("Joystick");
    ASSERT_TRUE(info.has_value());
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, eng::StickPoint(*info, {1, 0}), 1002));
    Frames(61); // the thumb lands after the first frame's updates; then one second at the widest view

    EXPECT_NEAR(Get("Player").GetTransform().EulerAngles().y, 6.0f, 1e-3f);
    EXPECT_NEAR(Get("Player/Camera/Muzzle").GetTransform().Position().x,
                0.15f * std::cos(6.0f * 3.14159265f / 180.0f) + 0.6f * std::sin(6.0f * 3.14159265f / 180.0f), 1e-4f)
        << "the rifle turns with the rig";
}

} // namespace
