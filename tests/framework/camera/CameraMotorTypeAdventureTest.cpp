#include "framework/camera/CameraMotorTypeAdventure.h"

#include "framework/camera/CameraController.h"

#include "engine/physics/BoxCollider.h"
#include "tests/framework/camera/CameraFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavrin::Camera;
using eng::Vector3;

/// The player at the origin facing +z with a pack on its back, and an adventure camera orbiting it from behind: the
/// motor at the player's head height (1), the camera 3 behind it, looking at it.
class CameraMotorTypeAdventureTest : public test::CameraFixture {
protected:
    CameraMotorTypeAdventureTest() {
        player = &MakePlayer({0, 0, 0});
        eng::SceneObject& pack = W().CreateObject("Pack");
        pack.GetTransform().SetParent(&player->GetTransform(), false);
        pack.GetTransform().SetLocalPosition({0, 1, -0.8f}); // in the wall cast's way, but the player's own
        pack.AddComponent<eng::BoxCollider>().size = {0.6f, 0.6f, 0.4f};
        orbit = &MakeMotor<CameraMotorTypeAdventure>("Orbit", {0, 0, 0});
        controller = &MakeCamera(&MotorOf(*orbit));
        Frames(2);
    }
    /// How far behind the player the camera is.
    float Behind() const { return -controller->GetTransform().Position().z; }
    eng::BoxCollider& WallAt(float z) {
        eng::SceneObject& wall = W().CreateObject("Wall");
        wall.GetTransform().SetPosition({0, 1, z});
        auto& box = wall.AddComponent<eng::BoxCollider>();
        box.size = {6, 4, 0.2f};
        return box;
    }

    eng::SceneObject* player = nullptr;
    CameraMotorTypeAdventure* orbit = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraMotorTypeAdventureTest, AWallBetweenCameraAndPlayerPullsItInAndItGoesBackOnceTheWallIsGone) {
    EXPECT_NEAR(Behind(), 3.0f, 1e-4f) << "the initial zoom, the pack passed over";
    EXPECT_NEAR(controller->GetTransform().Forward().z, 1.0f, 1e-4f) << "looking at the player";

    eng::BoxCollider& wall = WallAt(-2.0f); // its near face at 1.9 behind the player
    Frames(30);
    // The cast starts a radius out and stops where the sphere touches the face: 1.9 - 0.4 from the motor.
    EXPECT_NEAR(orbit->wallConstrainZoom, 1.5f, 0.02f);
    EXPECT_NEAR(Behind(), 1.5f, 0.02f);
    EXPECT_LT(Behind(), 1.9f) << "in front of the wall";

    W().Destroy(wall.Object());
    Frames(30);
    EXPECT_NEAR(orbit->wallConstrainZoom, 10.0f, 1e-6f);
    EXPECT_NEAR(Behind(), 3.0f, 1e-3f) << "back out to the zoom asked for";

    WallAt(-20.0f); // beyond the farthest zoom: no constraint
    orbit->avoidWallClip = false;
    WallAt(-2.0f);
    Frames(10);
    EXPECT_NEAR(Behind(), 3.0f, 1e-3f) << "with wall clipping off, walls are passed";
}

TEST_F(CameraMotorTypeAdventureTest, TheWheelZoomsWithinTheLimitsAndTheOrbitSwingsBackBehindAfterATimeout) {
    struct Step {
        float notches;
        float zoom;
    };
    for (const Step& s : {Step{-1, 8}, Step{-5, 10}, Step{3, 1}, Step{0, 1}}) {
        input.QueueEvent(eng::InputEvent::Wheel(s.notches));
        Frames(30);
        EXPECT_NEAR(Behind(), s.zoom, 1e-3f) << "after " << s.notches << " notches";
    }
    EXPECT_EQ(orbit->ZoomPercentage(), 0.0f);
    orbit->SetZoomPercentage(0.5f);
    Frames(30);
    EXPECT_NEAR(Behind(), 5.5f, 1e-3f);
    EXPECT_NEAR(orbit->ZoomPercentage(), 0.5f, 1e-4f);

    // A mouse sweep of 9 pixels at sensitivity 10 turns the orbit 90 degrees about the player.
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, {100, 100}));
    Frames(1);
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, {109, 100}));
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, 270.0f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(controller->GetTransform().Position().x, -5.5f, 0.05f) << "swung round to the player's left";
    Frames(60); // 2 s after the input: past the timeout, swinging back
    Frames(600);
    EXPECT_NEAR(orbit->targetRotationX, 180.0f, 0.5f) << "behind the player again";
    EXPECT_NEAR(Behind(), 5.5f, 0.05f);
}

} // namespace
