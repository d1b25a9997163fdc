/*
 * Checks how RotateCamera turns its object, frame by frame, as the pointer moves. The fixture tags
 * the camera object, places the pointer and runs one frame before each test body, so later pointer
 * positions are measured from a known start. The tests then queue input or set angles, advance
 * frames and read the Euler angles back.
 */
#include "tests/game/support/GameFixture.h"

#include "game/shooting/RotateCamera.h"

#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

namespace {

/// The main camera at the origin with a RotateCamera; the mouse is at the screen centre.
class RotateCameraTest : public test::GameFixture {
protected:
    void SetUp() override {
        eng::SceneObject& cameraObject = W().CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<eng::Camera>();
        cameraObject.AddComponent<RotateCamera>();
        MouseTo(640, 360);
        Frames(1);
    }

    void MouseTo(float x, float y) { input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, {x, y})); }
    eng::Vector3 Angles(const eng::Component& c) const { return c.GetTransform().EulerAngles(); }

    eng::Camera* camera = nullptr;
};

TEST_F(RotateCameraTest, TheMouseTurnsTheCameraByEightyDegreesPerSecondPerUnit) {
    MouseTo(643, 358); // 3 right, 2 up
    Frames(1, 0.05f);
    const eng::Vector3 angles = Angles(*camera);
    // 3 units * 80 * 0.05 s gives a yaw of 12 degrees.
    EXPECT_NEAR(angles.y, 3 * 80 * 0.05f, 1e-3f);
    // The angles read back in the range 0 to 360, so a pitch of -8 shows as 352.
    EXPECT_NEAR(angles.x, 360.0f - 2 * 80 * 0.05f, 1e-3f) << "up tilts the view up";
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);

    Frames(1, 0.05f);
    EXPECT_NEAR(Angles(*camera).y, angles.y, 1e-4f) << "a still mouse turns nothing";
}

TEST_F(RotateCameraTest, ItDropsTheRollAndAnotherObjectCopiesTheCamerasAim) {
    camera->GetTransform().SetEulerAngles({10, 20, 30});
    auto& follower = W().CreateObject("Follower").AddComponent<RotateCamera>();
    // Yaw 200 and roll 45 differ from the camera's, so ending at 10, 20, 0 shows the aim was
    // copied.
    follower.GetTransform().SetEulerAngles({0, 200, 45});
    W().SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(Angles(*camera).x, 10.0f, 1e-3f);
    EXPECT_NEAR(Angles(*camera).y, 20.0f, 1e-3f);
    EXPECT_NEAR(Angles(*camera).z, 0.0f, 1e-3f);
    EXPECT_NEAR(Angles(follower).x, 10.0f, 1e-3f);
    EXPECT_NEAR(Angles(follower).y, 20.0f, 1e-3f);
    EXPECT_NEAR(Angles(follower).z, 0.0f, 1e-3f);
}

} // namespace
