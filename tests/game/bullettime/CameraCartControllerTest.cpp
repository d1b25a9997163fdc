/*
 * Checks how a camera dolly finds its parts and how InitDolly prepares it for a ride. The fixture
 * builds the dolly while inactive, switches it on and adds a separate track and target. The tests
 * then pass these to InitDolly, which puts the cart on the track, picks its speed and may aim the
 * camera.
 */
#include "tests/support/WorldFixture.h"

#include "game/bullettime/CameraCartController.h"

#include "engine/core/SceneObject.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/Track.h"
#include "engine/rig/TrackCart.h"

#include <gtest/gtest.h>

namespace {

/// A dolly as the levels build one: a cart at speed 3 on the dolly's object, its camera on a child, and a
/// straight track 10 long along x.
class CameraCartControllerTest : public test::WorldFixture {
protected:
    void SetUp() override {
        eng::SceneObject& dolly = W().CreateObject("Dolly");
        // The dolly stays inactive until cart, camera and controller are all in place, so the
        // controller wakes with its parts there to find.
        dolly.SetActive(false);
        cart = &dolly.AddComponent<eng::rig::TrackCart>();
        cart->speed = 3.0f;
        eng::SceneObject& lens = W().CreateObject("Lens");
        lens.GetTransform().SetParent(&dolly.GetTransform(), false);
        camera = &lens.AddComponent<eng::rig::ShotCamera>();
        controller = &dolly.AddComponent<CameraCartController>();
        dolly.SetActive(true);

        eng::SceneObject& t = W().CreateObject("Track");
        // Off the origin, so a cart that was never placed on the track can't pass for one that
        // was.
        t.GetTransform().SetPosition({0, 0, 5});
        track = &t.AddComponent<eng::rig::Track>();
        track->waypoints = {{0, 0, 0}, {10, 0, 0}};
        target = &W().CreateObject("Target").GetTransform();
    }

    eng::rig::TrackCart* cart = nullptr;
    eng::rig::ShotCamera* camera = nullptr;
    CameraCartController* controller = nullptr;
    eng::rig::Track* track = nullptr;
    eng::Transform* target = nullptr;
};

TEST_F(CameraCartControllerTest, FindsItsCartAndTheCameraBelowIt) {
    EXPECT_EQ(controller->cart.Get(), cart);
    EXPECT_EQ(controller->virtualCamera.Get(), camera);
}

TEST_F(CameraCartControllerTest, ASpeedOfZeroKeepsTheTemplateSpeed) {
    struct Case {
        float speed, expected;
    };
    for (const Case& c : {Case{0.0f, 3.0f}, Case{20.0f, 20.0f}}) {
        // The previous case has changed speed and position, so both are put back before the next
        // one.
        cart->speed = 3.0f;
        cart->position = 0.0f;
        controller->InitDolly(track, target, c.speed);
        EXPECT_EQ(cart->speed, c.expected) << c.speed;
        EXPECT_EQ(cart->track.Get(), track);
        EXPECT_EQ(cart->GetTransform().Position(), (eng::Vector3{0, 0, 5})) << "placed on the track at once";
        // In 0.3 s the cart rolls 0.9 at speed 3 and 6 at speed 20, both short of the track's end
        // at 10.
        Frames(6, 0.05f); // 0.3 s
        EXPECT_NEAR(cart->position, c.expected * 0.3f, 1e-4f) << c.speed;
    }
}

TEST_F(CameraCartControllerTest, TheCameraIsAimedOnlyWhenTheTemplateFollowsItsTarget) {
    eng::Transform& preset = W().CreateObject("Preset").GetTransform();
    // A target set beforehand shows whether InitDolly leaves the camera's aim alone or overwrites
    // it.
    camera->lookAt = eng::Ref<eng::Transform>(&preset);
    controller->followTarget = false;
    controller->InitDolly(track, target, 0.0f);
    EXPECT_EQ(camera->lookAt.Get(), &preset);

    controller->followTarget = true;
    controller->InitDolly(track, target, 0.0f);
    EXPECT_EQ(camera->lookAt.Get(), target);
}

} // namespace
