/*
 * Hooks are components that make themselves reachable through a static instance for their kind,
 * and these tests follow that instance as hooks wake, are destroyed or lose their world. They also
 * pin down how a hook looks up and caches sibling components, including what it returns once a
 * cached one is gone.
 */
#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"
#include "framework/core/RegisterCoreTypes.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Core::HookCamera;
using Tavrin::Core::HookPlayer;

// An empty component type that only these tests add, so whatever a lookup returns can be compared
// with a known object.
class Probe : public eng::Behavior {};

class HookTest : public test::WorldFixture {
protected:
    HookTest() { Tavrin::RegisterCoreTypes(); }
};

TEST_F(HookTest, TheHookThatWokeLastIsTheInstanceOfItsKindOnly) {
    EXPECT_EQ(HookPlayer::Instance(), nullptr);
    auto& first = W().CreateObject("player").AddComponent<HookPlayer>();
    EXPECT_EQ(HookPlayer::Instance(), &first);
    EXPECT_EQ(HookCamera::Instance(), nullptr) << "each kind registers on its own";
    // The first hook is still alive here, as when a scene is loaded additively; waking later is
    // enough to take over.
    auto& second = W().CreateObject("player (additive)").AddComponent<HookPlayer>();
    EXPECT_EQ(HookPlayer::Instance(), &second);
    auto& camera = W().CreateObject("camera").AddComponent<HookCamera>();
    EXPECT_EQ(HookCamera::Instance(), &camera);
    EXPECT_EQ(HookPlayer::Instance(), &second);
}

TEST_F(HookTest, ADestroyedPlayerObjectLeavesNoInstance) {
    eng::SceneObject& player = W().CreateObject("player");
    player.AddComponent<HookPlayer>();
    // No frame is stepped before the check, so the instance must already read as null when the
    // destroy call returns.
    W().Destroy(player);
    EXPECT_EQ(HookPlayer::Instance(), nullptr);
}

TEST_F(HookTest, GetFindsAComponentAddedLaterAndOnlyOnTheHooksOwnObject) {
    eng::SceneObject& camera = W().CreateObject("camera");
    auto& hook = camera.AddComponent<HookCamera>();
    eng::SceneObject& child = W().CreateObject("child");
    child.GetTransform().SetParent(&camera.GetTransform(), false);
    child.AddComponent<Probe>();
    EXPECT_EQ(hook.Get<Probe>(), nullptr) << "children are not searched";
    EXPECT_TRUE(hook.components.empty()) << "a miss is not cached";
    auto& probe = camera.AddComponent<Probe>();
    EXPECT_EQ(hook.Get<Probe>(), &probe);
    EXPECT_EQ(hook.components.size(), 1u);
    // The cache entry made above still refers to this component. The replacement sits on the same
    // object, yet the lookup stops at the stale entry and gives null.
    W().Destroy(probe);
    auto& replacement = camera.AddComponent<Probe>();
    (void)replacement;
    EXPECT_EQ(hook.Get<Probe>(), nullptr) << "the cache is never refreshed: the destroyed one reads as none";
}

TEST_F(HookTest, ANewWorldStartsWithoutHooks) {
    W().CreateObject("player").AddComponent<HookPlayer>();
    // Resetting first matters: a plain assignment would build the new world while the old one and
    // its hook still existed.
    world.reset();
    world = std::make_unique<eng::World>();
    EXPECT_EQ(HookPlayer::Instance(), nullptr);
}

} // namespace
