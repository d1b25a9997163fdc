/*
 * Loads a camera rig from JSON text, steps the world for one second and checks both the loaded
 * fields and the running result. The cart on "dolly" rides the track of "path", the shot on its
 * child "lens" is carried along, and the switcher on "main" puts the camera there. Types have to
 * be registered before the text is parsed, and the objects exist only once the parsed file is
 * instantiated.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/World.h"
#include "engine/rig/CameraSwitcher.h"
#include "engine/rig/RigTypes.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/Track.h"
#include "engine/rig/TrackCart.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rigs are authored in scene files: every key and reference must read back, and the loaded rig must run.
TEST(RigSceneFileTest, ARigFromASceneFileRidesItsTrackAndIsShown) {
    eng::RegisterCameraTypes();
    eng::rig::RegisterRigTypes();
    const std::string text = R"({"objects": [
      {"id": "main", "components": [{"type": "Camera", "fieldOfView": 70}, {"type": "CameraSwitcher"}]},
      {"id": "path", "components": [{"type": "rig.Track", "waypoints": [[0, 0, 0], [0, 0, 30]], "looped": false}]},
      {"id": "zombie"},
      {"id": "dolly", "components": [
        {"type": "TrackCart", "track": {"ref": "path"}, "speed": 6, "position": 1, "updateOrientation": true}],
       "children": [{"id": "lens", "components": [
         {"type": "ShotCamera", "priority": 12, "lookAt": {"ref": "zombie"}, "fieldOfView": 35,
          "nearClipPlane": 0.1, "farClipPlane": 500}]}]}
    ]})";
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::ResourceLoader res;
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Parse(text, "rig.json", res, errors);
    ASSERT_TRUE(file) << (errors.empty() ? std::string() : errors.front().ToString());
    file->Instantiate(world, world.CreateScene("rig"));

    // The text gives these objects no "name", so they are looked up by their id.
    auto* track = world.FindObject("path")->GetComponent<eng::rig::Track>();
    ASSERT_NE(track, nullptr);
    EXPECT_FLOAT_EQ(track->Length(), 30.0f);
    auto* cart = world.FindObject("dolly")->GetComponent<eng::rig::TrackCart>();
    ASSERT_NE(cart, nullptr);
    // The reference names the object "path", yet the field holds that object's Track component.
    EXPECT_EQ(cart->track.Get(), track);
    EXPECT_TRUE(cart->updateOrientation);
    auto* shot = world.FindObject("lens")->GetComponent<eng::rig::ShotCamera>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->priority, 12);
    EXPECT_EQ(shot->lookAt.Get(), &world.FindObject("zombie")->GetTransform());
    EXPECT_EQ(shot->farClipPlane, 500.0f);

    world.FindObject("zombie")->GetTransform().SetPosition({0, 0, 40});
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f);
    // Starting at 1 and moving 6 per second for 60 steps of 1/60 s gives 7, well short of the
    // track's end at 30.
    EXPECT_NEAR(cart->position, 7.0f, 1e-4f);
    auto* camera = world.FindObject("main")->GetComponent<eng::Camera>();
    // The lens has no offset from the dolly, so the camera ends up at the cart's own 7 along z.
    EXPECT_NEAR(camera->GetTransform().Position().z, 7.0f, 1e-4f);
    // 35 is the shot's lens; the camera's own 70 would mean that no cut took place.
    EXPECT_EQ(camera->fieldOfView, 35.0f);
    EXPECT_EQ(world.FindObject("main")->GetComponent<eng::rig::CameraSwitcher>()->Current(), shot);
}

} // namespace
