#include "engine/rig/CameraSwitcher.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/Track.h"
#include "engine/rig/TrackCart.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using eng::Camera;
using eng::Quaternion;
using eng::Vector3;
using eng::rig::CameraSwitcher;
using eng::rig::ShotCamera;

/// Moves its object by a step in every late update, as a camera controller or ragdoll would.
class LateMover : public eng::Behavior {
public:
    void OnLateUpdate() override { GetTransform().Translate({0, 0, 1}, eng::Space::World); }
};

class CameraSwitcherTest : public test::WorldFixture {
protected:
    static constexpr Vector3 OWN_POSITION{1, 2, 3};
    static constexpr float OWN_FOV = 50.0f;

    CameraSwitcherTest() : registry(std::make_unique<eng::CameraRegistry>(W())) {
        W().Events().viewChanged.Add([this](eng::SceneObject* o) { views.push_back(o ? o->Name() : "none"); });
        W().Events().cameraShown.Add([this](Camera* c) { shown.push_back(c ? c->Name() : "none"); });
        auto& rig = W().CreateObject("Rig");
        auto& o = W().CreateObject("Main");
        o.GetTransform().SetParent(&rig.GetTransform());
        o.GetTransform().SetLocalPosition(OWN_POSITION);
        o.GetTransform().SetLocalRotation(ownRotation);
        camera = &o.AddComponent<Camera>();
        camera->fieldOfView = OWN_FOV;
        switcher = &o.AddComponent<CameraSwitcher>();
        rig.GetTransform().SetPosition({0, 10, 0});
    }

    ShotCamera& Shot(const std::string& name, int priority, Vector3 position, float fov = 30.0f) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetPosition(position);
        ShotCamera& s = o.AddComponent<ShotCamera>();
        s.priority = priority;
        s.fieldOfView = fov;
        return s;
    }
    std::string Current() const { return switcher->Current() ? switcher->Current()->Name() : "own"; }
    Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
    void ExpectOwnView() const {
        EXPECT_TRUE(Vector3::ExactlyEqual(camera->GetTransform().LocalPosition(), OWN_POSITION));
        EXPECT_TRUE(Quaternion::ExactlyEqual(camera->GetTransform().LocalRotation(), ownRotation));
        EXPECT_EQ(camera->fieldOfView, OWN_FOV);
        EXPECT_EQ(camera->nearClipPlane, 0.3f);
    }

    const Quaternion ownRotation = Quaternion::Euler(10, 30, 0);
    std::unique_ptr<eng::CameraRegistry> registry;
    Camera* camera = nullptr;
    CameraSwitcher* switcher = nullptr;
    std::vector<std::string> views;
    std::vector<std::string> shown;
};

TEST_F(CameraSwitcherTest, ShowsTheHighestPriorityTiesGoingToTheOneEnabledLast) {
    ShotCamera& a = Shot("a", 10, {1, 0, 0});
    ShotCamera& b = Shot("b", 10, {2, 0, 0});
    ShotCamera& low = Shot("low", 5, {3, 0, 0}); // enabled last, but lower
    Frames(1);
    EXPECT_EQ(Current(), "b");
    a.SetEnabled(false);
    a.SetEnabled(true); // enabled again: now the last of the tie
    Frames(1);
    EXPECT_EQ(Current(), "a");
    b.priority = 11; // priorities count each frame
    Frames(1);
    EXPECT_EQ(Current(), "b");
    b.Object().SetActive(false);
    a.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Current(), "low");
    EXPECT_TRUE(Vector3::ExactlyEqual(CameraPosition(), low.ViewPosition()));
}

TEST_F(CameraSwitcherTest, CutsHardToTheShotsPoseAndLensAndBackToItsOwnView) {
    Frames(1);
    ExpectOwnView();
    ShotCamera& a = Shot("a", 10, {5, 1, -2}, 25.0f);
    a.GetTransform().SetRotation(Quaternion::Euler(0, 120, 0));
    a.nearClipPlane = 0.05f;
    Frames(1); // the first frame is the shot exactly: no blend
    EXPECT_TRUE(Vector3::ExactlyEqual(CameraPosition(), {5, 1, -2}));
    EXPECT_TRUE(Quaternion::ExactlyEqual(camera->GetTransform().Rotation(), a.GetTransform().Rotation()));
    EXPECT_EQ(camera->fieldOfView, 25.0f);
    EXPECT_EQ(camera->nearClipPlane, 0.05f);

    // Aimed at a target, from a shot of higher priority: again exact on its first frame.
    auto& target = W().CreateObject("Target");
    target.GetTransform().SetPosition({0, 0, 10});
    ShotCamera& b = Shot("b", 20, {0, 0, 0}, 40.0f);
    b.lookAt = &target.GetTransform();
    Frames(1);
    EXPECT_TRUE(Vector3::ExactlyEqual(CameraPosition(), Vector3::zero));
    EXPECT_LT(Quaternion::Angle(camera->GetTransform().Rotation(), Quaternion::identity), 0.01f);
    target.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_LT(Quaternion::Angle(camera->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

    // The last shot gone: the camera's own local pose and lens, as they were before the first cut.
    W().Destroy(b.Object());
    Frames(1);
    EXPECT_EQ(Current(), "a");
    W().Destroy(a.Object());
    Frames(1);
    EXPECT_EQ(Current(), "own");
    ExpectOwnView();
}

TEST_F(CameraSwitcherTest, ADisabledSwitcherGivesTheViewBackAndDoesNothing) {
    ShotCamera& a = Shot("a", 10, {5, 0, 0});
    Frames(1);
    switcher->SetEnabled(false);
    ExpectOwnView();
    a.GetTransform().SetPosition({6, 0, 0});
    Frames(2);
    ExpectOwnView();
    switcher->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(Vector3::ExactlyEqual(CameraPosition(), {6, 0, 0}));
}

TEST_F(CameraSwitcherTest, RunsAfterLateUpdatesAndCartsSoTheShotIsFollowedInTheSameFrame) {
    // The switcher is enabled before the mover and the cart, so only the frame order can put it after them.
    ShotCamera& late = Shot("late", 10, {0, 0, 0});
    late.Object().AddComponent<LateMover>();
    Frames(3);
    EXPECT_TRUE(Vector3::ExactlyEqual(CameraPosition(), late.ViewPosition()));
    EXPECT_EQ(CameraPosition().z, 3.0f);

    auto& trackObject = W().CreateObject("Track");
    auto& track = trackObject.AddComponent<eng::rig::Track>();
    track.waypoints = {{0, 0, 0}, {100, 0, 0}};
    auto& dolly = W().CreateObject("Dolly");
    auto& cart = dolly.AddComponent<eng::rig::TrackCart>();
    cart.speed = 60.0f;
    cart.SetTrack(track);
    auto& lens = W().CreateObject("Lens");
    lens.GetTransform().SetParent(&dolly.GetTransform(), false);
    lens.AddComponent<ShotCamera>().priority = 20;
    Frames(2);
    EXPECT_NEAR(CameraPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(Vector3::ExactlyEqual(CameraPosition(), lens.GetTransform().Position()));
}

TEST_F(CameraSwitcherTest, TellsTheRegistryWhichViewIsShownOncePerChange) {
    // Reported at the end of a frame, once the switcher has decided the view.
    EXPECT_TRUE(views.empty());
    Frames(1);
    EXPECT_EQ(views, (std::vector<std::string>{"Main"}));
    ShotCamera& a = Shot("a", 10, {1, 0, 0});
    Frames(3);
    EXPECT_EQ(registry->ViewObject(), &a.Object());
    ShotCamera& b = Shot("b", 20, {2, 0, 0});
    Frames(2);
    // Destroyed during a frame: the next shot is named that same frame, with no report of the camera in between.
    W().Destroy(b.Object());
    Frames(2);
    a.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(registry->ViewObject(), &camera->Object());
    EXPECT_EQ(views, (std::vector<std::string>{"Main", "a", "b", "a", "Main"}));

    // Another camera shown, by depth: its own view, whatever drives the first.
    a.SetEnabled(true);
    Frames(1);
    auto& other = W().CreateObject("Other").AddComponent<Camera>();
    other.depth = 1;
    Frames(1);
    other.SetEnabled(false);
    Frames(1);
    // The switcher's object switched off: its camera goes, and the view with it, reported once.
    camera->Object().SetActive(false);
    Frames(1);
    EXPECT_EQ(views, (std::vector<std::string>{"Main", "a", "b", "a", "Main", "a", "Other", "a", "none"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Main", "Other", "Main", "none"}));
    ExpectOwnView();
    // Back on: the frame's cut names the shot again, and only the shot is reported.
    camera->Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(views, (std::vector<std::string>{"Main", "a", "b", "a", "Main", "a", "Other", "a", "none", "a"}));
}

} // namespace
