#include "framework/camera/CameraController.h"

#include "framework/camera/CameraMotorTypeFirstPerson.h"
#include "framework/camera/CameraMotorTypeFixed.h"

#include "engine/rig/CameraSwitcher.h"
#include "engine/rig/ShotCamera.h"
#include "tests/framework/camera/CameraFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Tavrin::Camera;
using eng::Vector3;

/// Runs `onUpdate` in its per-frame update, so a test can act inside a frame as a level script does.
class Caller : public eng::Behavior {
public:
    std::function<void()> onUpdate;
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
};

/// Moves its object along +x in the late-update phase, after the frame's updates, as a ragdoll or IK step does.
class LateMover : public eng::Behavior {
public:
    void OnLateUpdate() override { GetTransform().SetPosition(GetTransform().Position() + Vector3{1, 0, 0}); }
};

/// A fixed motor type that counts what the controller tells it.
class CountingFixed : public CameraMotorTypeFixed {
public:
    int enabled = 0;
    int disabled = 0;
    void EnableMotor() override { ++enabled; }
    void DisableMotor() override { ++disabled; }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class CameraControllerTest : public test::CameraFixture {
protected:
    CameraControllerTest() {
        a = &MakeMotor<CameraMotorTypeFixed>("A", {0, 0, 0});
        b = &MakeMotor<CameraMotorTypeFixed>("B", {10, 0, 0}, {0, 90, 0}); // looks along +x
        controller = &MakeCamera(&MotorOf(*a));
        Frames(1);
    }
    Vector3 Position() const { return controller->GetTransform().Position(); }
    Vector3 Forward() const { return controller->GetTransform().Forward(); }

    CameraMotorTypeFixed* a = nullptr;
    CameraMotorTypeFixed* b = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, ATransitionBlendsLinearlyOverItsTimeInGameSecondsAndACutLandsAtOnce) {
    ExpectNear(Position(), {0, 0, 0}, 1e-6f, "starts at its motor");
    W().SetTimeScale(0.5f); // 1 s of transition takes 2 s of real time
    auto& caller = W().CreateObject("script").AddComponent<Caller>();
    caller.onUpdate = [&] {
        controller->ChangeCameraMotor(&MotorOf(*b), 1.0f);
        caller.onUpdate = nullptr;
    };
    Frames(1);
    ExpectNear(Position(), {0, 0, 0}, 1e-6f, "the frame of the change starts from the old view");
    ExpectNear(Forward(), {0, 0, 1}, 1e-6f, "the frame of the change keeps the rotation");
    const float s = 0.70710678f;
    struct Mark {
        int frames;
        Vector3 position;
        Vector3 forward;
    };
    // Real frames of 1/60 s at half speed: 30 frames are a quarter of the transition. Once it is over the smoothing
    // takes the last bit of the way.
    for (const Mark& m : {Mark{30, {2.5f, 0, 0}, {0.38268343f, 0, 0.92387953f}}, Mark{30, {5, 0, 0}, {s, 0, s}},
                          Mark{57, {9.75f, 0, 0}, {0.99922904f, 0, 0.03925982f}}, Mark{120, {10, 0, 0}, {1, 0, 0}}}) {
        Frames(m.frames);
        ExpectNear(Position(), m.position, 2e-3f, "position");
        ExpectNear(Forward(), m.forward, 2e-3f, "forward");
    }
    controller->ChangeCameraMotor(&MotorOf(*a), 0.0f);
    ExpectNear(Position(), {0, 0, 0}, 1e-6f, "a cut is at the new view in the call");
    ExpectNear(Forward(), {0, 0, 1}, 1e-6f, "a cut turns at once");
    Frames(30);
    ExpectNear(Position(), {0, 0, 0}, 1e-4f, "and stays there (the smoothing's velocity carries it a hair's breadth)");
}

TEST_F(CameraControllerTest, ChangingToTheActiveMotorChangesNothing) {
    auto& counting = MakeMotor<CountingFixed>("C", {0, 5, 0});
    controller->ChangeCameraMotor(&MotorOf(counting), 2.0f);
    EXPECT_EQ(counting.enabled, 1);
    const float began = controller->transitionTime;
    Frames(3);
    controller->ChangeCameraMotor(&MotorOf(counting), 0.0f);
    EXPECT_EQ(counting.enabled, 1);
    EXPECT_EQ(counting.disabled, 0);
    EXPECT_EQ(controller->transitionTime, began) << "no new transition";
    EXPECT_EQ(controller->transitionDuration, 2.0f);
    controller->ChangeCameraMotor(&MotorOf(*a), 0.0f);
    EXPECT_EQ(counting.disabled, 1);
}

TEST_F(CameraControllerTest, ItFollowsAfterEveryLateUpdateAndNamesItsMotorAsTheView) {
    eng::SceneObject& player = MakePlayer({0, 0, 0});
    auto& head = MakeMotor<CameraMotorTypeFirstPerson>("Head", {0, 0, 0});
    controller->ChangeCameraMotor(&MotorOf(head), 0.0f);
    player.AddComponent<LateMover>(); // joins the late updates after the controller did
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        ExpectNear(Position(), player.GetTransform().Position() + Vector3{0, 2, 0}, 1e-5f, "on the moved head");
    }
    EXPECT_EQ(registry.ViewObject(), &head.Object());

    controller->ChangeCameraMotor(nullptr, 0.0f);
    const Vector3 left = Position();
    Frames(2);
    ExpectNear(Position(), left, 1e-6f, "no motor: the camera keeps its pose");
    EXPECT_EQ(registry.ViewObject(), &controller->Object()) << "and shows its own view";
}

class CameraControllerRigTest : public test::CameraFixture {};

TEST_F(CameraControllerRigTest, ALiveRigShotPosesTheCameraLastWhicheverCameToTheWorldFirst) {
    // The rig's switcher is enabled before any camera motor or controller, so its hook was added first.
    eng::SceneObject& rig = W().CreateObject("Rig");
    rig.AddComponent<eng::rig::CameraSwitcher>();
    eng::SceneObject& shotObject = W().CreateObject("Shot");
    shotObject.GetTransform().SetPosition({50, 5, 50});
    auto& shot = shotObject.AddComponent<eng::rig::ShotCamera>();
    shot.SetEnabled(false);
    auto& still = MakeMotor<CameraMotorTypeFixed>("Still", {1, 2, 3});
    CameraController& controller = MakeCamera(&MotorOf(still));
    controller.Object().AddComponent<eng::rig::CameraSwitcher>();
    Frames(2);
    ExpectNear(controller.GetTransform().Position(), {1, 2, 3}, 1e-5f, "on its motor");
    EXPECT_EQ(registry.ViewObject(), &still.Object());

    shot.SetEnabled(true);
    Frames(2);
    ExpectNear(controller.GetTransform().Position(), {50, 5, 50}, 1e-5f, "the shot has the last word");
    EXPECT_EQ(registry.ViewObject(), &shotObject);
    shot.SetEnabled(false);
    Frames(90); // the smoothing went on during the shot, from the shot's pose: it settles back
    ExpectNear(controller.GetTransform().Position(), {1, 2, 3}, 1e-3f, "back on the motor");
    EXPECT_EQ(registry.ViewObject(), &still.Object());
}

TEST_F(CameraControllerTest, AMotorsLensBlendsOverTheTransitionAndAProjectionChangeCuts) {
    auto& wide = MakeMotor<CameraMotorTypeFixed>("Wide", {0, 0, 0}, {}, [](CameraMotor&, CameraMotorTypeFixed& t) {
        t.setCameraProperties = true;
        t.fieldOfView = 90.0f;
    });
    eng::Camera& camera = *controller->Object().GetComponent<eng::Camera>();
    ASSERT_EQ(camera.fieldOfView, 60.0f);
    controller->ChangeCameraMotor(&MotorOf(wide), 1.0f);
    Frames(30); // t = 0.5: each frame moves t of the way from the current value, so it is past halfway already
    EXPECT_GT(camera.fieldOfView, 75.0f);
    EXPECT_LT(camera.fieldOfView, 90.0f);
    Frames(31);
    EXPECT_EQ(camera.fieldOfView, 90.0f);

    auto& flat = MakeMotor<CameraMotorTypeFixed>("Flat", {0, 0, 0}, {}, [](CameraMotor&, CameraMotorTypeFixed& t) {
        t.setCameraProperties = true;
        t.projection = ICameraMotorType::Projection::Orthographic;
        t.cameraSize = 8.0f;
    });
    controller->ChangeCameraMotor(&MotorOf(flat), 1.0f);
    Frames(1);
    EXPECT_TRUE(camera.orthographic) << "another projection is set at once";
    EXPECT_EQ(camera.orthographicSize, 8.0f);
    EXPECT_EQ(camera.fieldOfView, 90.0f);
}

} // namespace
