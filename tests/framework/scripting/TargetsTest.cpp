/*
 * Checks how selectors turn a chosen source into an object, a position, a rotation or a unit
 * direction, given the invoker that asks. Objects are placed in the fixture's world with known
 * positions and yaws, and the player and camera are found through hook components rather than by
 * name. Much of the checking concerns absent sources, where the expected answer is null, a zero
 * vector or the invoker's own rotation. Selectors are plain local values whose source is switched
 * between checks, so fields set earlier in a test remain set.
 */
#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/TargetDirection.h"
#include "framework/scripting/TargetPosition.h"
#include "framework/scripting/TargetSceneObject.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavrin::Core;

// Compares by component with a small tolerance, because turning an offset by a quaternion leaves
// rounding errors: a yaw of 90 degrees doesn't give an exact 0 or 1.
void ExpectNear(eng::Vector3 actual, eng::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class TargetsTest : public test::WorldFixture {
protected:
    TargetsTest() { Tavrin::RegisterScriptingTypes(); }

    // The yaw is in degrees about the y axis. With 90 the object's forward, +z, points along world
    // +x, which the expected values below rely on.
    eng::SceneObject& Placed(const char* name, eng::Vector3 position, float yaw = 0.0f) {
        eng::SceneObject& object = W().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(eng::Quaternion::Euler(0.0f, yaw, 0.0f));
        return object;
    }
};

TEST_F(TargetsTest, ASceneObjectSelectorFindsEachSourceAndNoneWithoutIt) {
    eng::SceneObject& invoker = W().CreateObject("invoker");
    TargetSceneObject selector;
    EXPECT_EQ(selector.GetSceneObject(&invoker), nullptr) << "default: source SceneObject with no object set";
    // The hooks don't exist yet, so both sources give null although an invoker is passed: there is
    // no fallback to the invoker.
    for (auto source : {TargetSceneObject::Target::Player, TargetSceneObject::Target::Camera}) {
        selector.target = source;
        EXPECT_EQ(selector.GetSceneObject(&invoker), nullptr) << "no hook";
    }
    eng::SceneObject& player = W().CreateObject("player");
    // The hook component is what makes this object the player; the name "player" plays no part in
    // the lookup.
    player.AddComponent<HookPlayer>();
    eng::SceneObject& camera = W().CreateObject("camera");
    camera.AddComponent<HookCamera>();
    selector.target = TargetSceneObject::Target::Player;
    EXPECT_EQ(selector.GetSceneObject(&invoker), &player);
    EXPECT_EQ(selector.GetTransform(&invoker), &player.GetTransform());
    EXPECT_NE(selector.GetComponent<HookPlayer>(&invoker), nullptr);
    selector.target = TargetSceneObject::Target::Camera;
    EXPECT_EQ(selector.GetSceneObject(&invoker), &camera);
    selector.target = TargetSceneObject::Target::Invoker;
    EXPECT_EQ(selector.GetSceneObject(&invoker), &invoker);
    // The source is still Invoker, so a null invoker selects no object, and the component lookup
    // has to answer null instead of dereferencing it.
    EXPECT_EQ(selector.GetComponent<HookPlayer>(nullptr), nullptr);
    selector.target = TargetSceneObject::Target::SceneObject;
    selector.sceneObject = eng::Ref<eng::SceneObject>(&camera);
    EXPECT_EQ(selector.GetSceneObject(&invoker), &camera);
}

TEST_F(TargetsTest, PositionsAddTheOffsetInTheirSpace) {
    using T = TargetPosition::Target;
    // Both objects are turned by 90 degrees, so an offset applied in the wrong space ends on a
    // different axis and shows up.
    eng::SceneObject& turned = Placed("turned", {1, 0, 0}, 90.0f);
    eng::SceneObject& invoker = Placed("invoker", {0, 0, 5}, 90.0f);
    struct Case {
        const char* name;
        T source;
        eng::Vector3 offset;
        eng::Space space;
        eng::Vector3 expected;
    };
    // With the transform at {1,0,0}, the offset {0,0,1} gives {1,0,1} in world space. In self
    // space it is turned to {1,0,0} first, which gives {2,0,0}. The invoker's offset isn't turned:
    // {0,0,5} plus {0,0,1} is {0,0,6} in self space too. Without a player the offset is dropped as
    // well, so the result is zero and not {1,1,1}.
    const Case cases[] = {
        {"transform, world offset", T::Transform, {0, 0, 1}, eng::Space::World, {1, 0, 1}},
        {"transform, self offset: to the side", T::Transform, {0, 0, 1}, eng::Space::Self, {2, 0, 0}},
        {"invoker: world axes even in self", T::Invoker, {0, 2, 0}, eng::Space::Self, {0, 2, 5}},
        {"invoker, forward offset in self stays world", T::Invoker, {0, 0, 1}, eng::Space::Self, {0, 0, 6}},
        {"position ignores the offset", T::Position, {4, 4, 4}, eng::Space::World, {7, 8, 9}},
        {"no player", T::Player, {1, 1, 1}, eng::Space::World, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetPosition selector(c.source);
        selector.offset = c.offset;
        selector.targetTransform = eng::Ref<eng::Transform>(&turned.GetTransform());
        selector.targetPosition = {7, 8, 9};
        ExpectNear(selector.GetPosition(&invoker, c.space), c.expected);
    }
    // A Transform source with no transform set gives zero. The invoker stands at {0,0,5}, so a
    // fallback to its position would fail here.
    TargetPosition missing(T::Transform);
    ExpectNear(missing.GetPosition(&invoker), {0, 0, 0});
}

TEST_F(TargetsTest, RotationsComeFromThePlayerOrTransformElseTheInvoker) {
    using T = TargetPosition::Target;
    // Three different yaws, so the angle read back tells which object supplied the rotation.
    eng::SceneObject& invoker = Placed("invoker", {}, 30.0f);
    eng::SceneObject& turned = Placed("turned", {}, 90.0f);
    eng::SceneObject& player = Placed("player", {}, 180.0f);
    player.AddComponent<HookPlayer>();
    auto yaw = [](eng::Quaternion q) { return q.EulerAngles().y; };
    TargetPosition selector(T::Transform);
    selector.targetTransform = eng::Ref<eng::Transform>(&turned.GetTransform());
    EXPECT_NEAR(yaw(selector.GetRotation(&invoker)), 90.0f, 1e-3f);
    selector.target = T::Player;
    EXPECT_NEAR(yaw(selector.GetRotation(&invoker)), 180.0f, 1e-3f);
    // These sources have no rotation of their own to offer here, so the invoker's 30 degrees come
    // back.
    for (T source : {T::Camera, T::Invoker, T::Position}) {
        selector.target = source;
        EXPECT_NEAR(yaw(selector.GetRotation(&invoker)), 30.0f, 1e-3f) << static_cast<int>(source);
    }
}

TEST_F(TargetsTest, DirectionsAreUnitOrZero) {
    using T = TargetDirection::Target;
    eng::SceneObject& invoker = Placed("invoker", {1, 0, 0}, 90.0f);
    TargetDirection selector(T::Point);
    // The point coincides with the invoker, so the difference has no length; the expected result
    // is zero rather than a division by that length.
    selector.targetPoint = {1, 0, 0};
    ExpectNear(selector.GetDirection(&invoker), {0, 0, 0});
    // The difference {0,0,3} is scaled to length one.
    selector.targetPoint = {1, 0, 3};
    ExpectNear(selector.GetDirection(&invoker), {0, 0, 1});
    // The invoker's own forward: +z turned by 90 degrees is world +x.
    selector.target = T::CurrentDirection;
    ExpectNear(selector.GetDirection(&invoker), {1, 0, 0});
    selector.target = T::Player;
    // No player: zero, not the direction towards the origin.
    ExpectNear(selector.GetDirection(&invoker), {0, 0, 0});
    // Straight above the invoker: the difference {0,5,0} becomes {0,1,0}, so height counts in a
    // direction.
    eng::SceneObject& player = Placed("player", {1, 5, 0});
    player.AddComponent<HookPlayer>();
    ExpectNear(selector.GetDirection(&invoker), {0, 1, 0});
    selector.target = T::Transform;
    // The target is the invoker's own transform, so the offset alone decides the direction. In
    // self space {0,0,2} turns into {2,0,0}, which has the unit direction {1,0,0}; left in world
    // axes it would point along +z.
    selector.offset = {0, 0, 2};
    selector.targetTransform = eng::Ref<eng::Transform>(&invoker.GetTransform());
    // The offset turned with the transform: its forward is world +x.
    ExpectNear(selector.GetDirection(&invoker, eng::Space::Self), {1, 0, 0});
}

} // namespace
