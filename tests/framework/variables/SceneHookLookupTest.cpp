/*
 * Checks that the player and camera lookups return the very object carrying the hook component,
 * and null while there is none.
 */
#include "framework/variables/SceneHookLookup.h"
#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Variables::SceneHookLookup;

class SceneHookLookupTest : public test::WorldFixture {};

TEST_F(SceneHookLookupTest, ThePlayerAndTheCameraAreTheHooksObjects) {
    EXPECT_EQ(SceneHookLookup::HookPlayer(), nullptr);
    EXPECT_EQ(SceneHookLookup::HookCamera(), nullptr) << "no hook and no camera";
    eng::SceneObject& player = W().CreateObject("player");
    player.AddComponent<Tavrin::Core::HookPlayer>();
    eng::SceneObject& camera = W().CreateObject("camera");
    camera.AddComponent<Tavrin::Core::HookCamera>();
    EXPECT_EQ(SceneHookLookup::HookPlayer(), &player);
    EXPECT_EQ(SceneHookLookup::HookCamera(), &camera);
    // No frame runs between Destroy and the check, so the lookup has to stop returning the object
    // at once, not at the end of a frame.
    W().Destroy(player);
    EXPECT_EQ(SceneHookLookup::HookPlayer(), nullptr);
}

} // namespace
