/*
 * Moves colliders along z through a volume and checks which igniters fire, in which order and for
 * which invoker. Add wires a trigger, an igniter and a one-item recording list onto an object;
 * when the igniter fires, the record item writes its name into the shared trace. Step then empties
 * that trace, moves one collider, runs a single frame and returns the names written in it, so an
 * expectation covers just that move. The tests run a frame after setup and before the first Step.
 * The last test needs no physics and asks a rigidbody condition directly.
 */
#include "framework/core/HookPlayer.h"
#include "framework/scripting/ConditionRigidbody.h"
#include "framework/scripting/IgniterVolumes.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/TargetVariable.h"
#include "framework/scripting/Trigger.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/ActivationHold.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;

// The store fixture declares the globals the store fields write ("target" holds an object).
class IgniterVolumeTest : public test::SceneVariables {
protected:
    IgniterVolumeTest() {
        Tavrin::RegisterScriptingTypes();
        W().SetFixedDeltaTime(DT); // one fixed step a frame
    }

    /// Adds a trigger with a recording item and an igniter of type I (stored disabled) to `object`.
    template <class I> I& Add(eng::SceneObject& object, const std::string& name) {
        // Held by pointer, so a builder keeps its address when a later Add grows the vector.
        lists.emplace_back(std::make_unique<test::ListBuilder>(W(), name + " list"));
        records.push_back(&lists.back()->Record(trace, name));
        // The hold lasts until the igniter is disabled, knows its trigger and is listed under the
        // all-platforms key. Activating the object earlier would start a half-wired pair.
        eng::ActivationHold hold(W());
        auto& trigger = object.AddComponent<Trigger>();
        auto& igniter = object.AddComponent<I>();
        igniter.SetEnabled(false);
        igniter.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Igniter>(&igniter));
        trigger.items.emplace_back(lists.back()->Actions());
        hold.Release();
        W().Activate(object);
        return igniter;
    }
    /// A trigger box of size 2 at z = 10 (from 9 to 11), without a body of its own.
    eng::SceneObject& Volume(const std::string& name) {
        eng::SceneObject& object = W().CreateObject(name);
        object.GetTransform().SetPosition({0, 0, 10});
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        return object;
    }
    /// A sphere of radius 0.5 at z = 7.
    eng::SceneObject& Mover(const std::string& name, bool withBody = false) {
        // At z = 7 the sphere reaches from 6.5 to 7.5, clear of the volume that begins at 9, so a
        // new mover starts outside.
        eng::SceneObject& object = W().CreateObject(name);
        object.GetTransform().SetPosition({0, 0, 7});
        object.AddComponent<eng::SphereCollider>().radius = 0.5f;
        // Kinematic, so that forces and contacts do not push it and the positions given to Step
        // hold.
        if (withBody) object.AddComponent<eng::RigidBody>().isKinematic = true;
        return object;
    }
    std::vector<std::string> Step(eng::SceneObject& mover, float z) {
        trace.lines.clear();
        mover.GetTransform().SetPosition({0, 0, z});
        Frames(1);
        return trace.Names();
    }

    // Constructed after the base fixture, whose world it takes, and destroyed before it.
    eng::PhysicsWorld physics{W()};
    test::Trace trace;
    std::vector<std::unique_ptr<test::ListBuilder>> lists;
    // Not owned. The index follows the order of the Add calls: records[0] belongs to the first
    // igniter of a test.
    std::vector<test::RecordAction*> records;
};

TEST_F(IgniterVolumeTest, AMovingColliderFiresTheEnterIgniterOnceAndTheExitIgniterWhenItLeaves) {
    eng::SceneObject& volume = Volume("volume");
    Add<IgniterTriggerEnter>(volume, "enter");
    Add<IgniterTriggerExit>(volume, "exit");
    Frames(1);
    // Neither Volume nor this test adds a body, so one found here came from the igniters.
    ASSERT_NE(volume.GetComponent<eng::RigidBody>(), nullptr) << "a volume igniter gives its object a body";
    EXPECT_TRUE(volume.GetComponent<eng::RigidBody>()->isKinematic);

    eng::SceneObject& mover = Mover("mover"); // no body: the volume's own makes the contact
    EXPECT_TRUE(Step(mover, 7).empty());
    // At z = 9 the sphere covers 8.5 to 9.5 and crosses the near face at 9. At 14 it begins at
    // 13.5, past the far face at 11.
    EXPECT_EQ(Step(mover, 9), (std::vector<std::string>{"enter"}));
    EXPECT_EQ(records[0]->lastTarget, &mover) << "the entering collider's object is the invoker";
    EXPECT_TRUE(Step(mover, 10).empty()) << "staying fires nothing";
    EXPECT_TRUE(Step(mover, 10.2f).empty());
    EXPECT_EQ(Step(mover, 14), (std::vector<std::string>{"exit"}));
    EXPECT_EQ(records[1]->lastTarget, &mover);
}

TEST_F(IgniterVolumeTest, AFilteredEnterIgniterIgnoresOtherColliders) {
    eng::SceneObject& volume = Volume("volume");
    auto& enter = Add<IgniterTriggerEnter>(volume, "enter");
    eng::SceneObject& wanted = Mover("wanted");
    // Parked far from the volume, so that its entry happens in the Step that asks for it.
    wanted.GetTransform().SetPosition({0, 0, -20});
    enter.otherCollider = eng::Ref<eng::Collider>(wanted.GetComponent<eng::Collider>());
    Frames(1);
    eng::SceneObject& other = Mover("other");
    EXPECT_TRUE(Step(other, 10).empty());
    // The other sphere is still inside at z = 10; an occupied volume does not keep the wanted
    // collider's entry from firing.
    EXPECT_EQ(Step(wanted, 10), (std::vector<std::string>{"enter"}));
}

TEST_F(IgniterVolumeTest, AFilteredEnterIgniterStoresEveryEntryButAnExitIgniterOnlyWhatFiresIt) {
    using Tavrin::Variables::Boxed;
    using Tavrin::Variables::VariablesManager;
    // An empty value reads back as a null object, which is how the test sees that nothing was
    // stored.
    auto stored = [] { return TargetVariable::AsSceneObject(VariablesManager::GetGlobal("target")); };
    eng::SceneObject& volume = Volume("volume");
    auto& enter = Add<IgniterTriggerEnter>(volume, "enter");
    auto& exit = Add<IgniterTriggerExit>(volume, "exit");
    eng::SceneObject& wanted = Mover("wanted");
    wanted.GetTransform().SetPosition({0, 0, -20});
    enter.otherCollider = eng::Ref<eng::Collider>(wanted.GetComponent<eng::Collider>());
    exit.otherCollider = enter.otherCollider;
    enter.storeCollider.global.name = "target";
    exit.storeSelf.global.name = "target";
    Frames(1);

    eng::SceneObject& other = Mover("other");
    EXPECT_TRUE(Step(other, 10).empty()) << "filtered out";
    EXPECT_EQ(stored(), &other) << "the entry is stored before the filter";
    // Emptied first, because the entry left `other` in the global and a silent exit could not be
    // told from one that stored.
    VariablesManager::SetGlobal("target", Boxed());
    EXPECT_TRUE(Step(other, 14).empty());
    EXPECT_EQ(stored(), nullptr) << "an exit that does not fire stores nothing";
    // This entry stores `wanted` in the same global, so finding the volume there afterwards proves
    // that the exit wrote last.
    Step(wanted, 10);
    Step(wanted, 14);
    EXPECT_EQ(stored(), &volume) << "the exit that fires stores its own object";
}

TEST_F(IgniterVolumeTest, PlayerIgnitersHearOnlyThePlayersOwnObject) {
    eng::SceneObject& volume = Volume("volume");
    Add<IgniterPlayerEnter>(volume, "player in");
    // Neither mover has a body, so the contact depends on the volume carrying one.
    volume.AddComponent<eng::RigidBody>().isKinematic = true;
    eng::SceneObject& stranger = Mover("stranger");
    eng::SceneObject& player = Mover("player");
    player.AddComponent<HookPlayer>();
    Frames(1);
    EXPECT_TRUE(Step(stranger, 10).empty());
    EXPECT_EQ(Step(player, 10), (std::vector<std::string>{"player in"}));
    EXPECT_EQ(records[0]->lastTarget, &player);
}

TEST_F(IgniterVolumeTest, ACollisionExitIgniterFiresWhenTheCollisionBegins) {
    eng::SceneObject& wall = W().CreateObject("wall");
    wall.GetTransform().SetPosition({0, 0, 10});
    // The box is left solid instead of being marked as a trigger, so touching it counts as a
    // collision.
    wall.AddComponent<eng::BoxCollider>().size = {2, 2, 2};
    Add<IgniterCollisionEnter>(wall, "begin");
    Add<IgniterCollisionExit>(wall, "exit named");
    eng::SceneObject& ball = Mover("ball", true);
    Frames(1);
    // The ball reaches from 8.5 to 9.5 and overlaps the wall's face at 9. Both names arrive in
    // this one frame, in the order the igniters were added.
    EXPECT_EQ(Step(ball, 9), (std::vector<std::string>{"begin", "exit named"}));
    EXPECT_TRUE(Step(ball, 14).empty()) << "the end of the collision fires neither";
}

TEST_F(IgniterVolumeTest, AStayTimeoutFiresOnceAfterTheDuration) {
    eng::SceneObject& volume = Volume("volume");
    auto& stay = Add<IgniterTriggerStayTimeout>(volume, "stayed");
    stay.stay.duration = 0.5f;
    volume.AddComponent<eng::RigidBody>().isKinematic = true;
    eng::SceneObject& mover = Mover("mover");
    Frames(1);
    Step(mover, 10);
    // With the frame inside Step this makes 21 frames, about 0.35 s, still short of 0.5 s. The
    // next 20 bring it to about 0.68 s.
    Frames(20); // 1/3 s
    EXPECT_TRUE(trace.lines.empty());
    Frames(20);
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"stayed"}));
    // Another second inside is twice the duration. Nothing has cleared the trace since Step, so a
    // second firing would raise the count to 2.
    Frames(60);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(IgniterVolumeTest, ARigidbodyConditionAnswersTrueWithoutAnObjectAndFalseWithoutABody) {
    eng::SceneObject& holder = W().CreateObject("holder");
    auto& condition = holder.AddComponent<ConditionRigidbody>();
    EXPECT_TRUE(condition.Check(nullptr, {})) << "the default selector names no object";
    // With this selector the first argument of Check becomes the object under test. Under the
    // condition's default settings a kinematic body passes, while a missing or non-kinematic one
    // fails.
    condition.target.target = TargetSceneObject::Target::Invoker;
    eng::SceneObject& bare = W().CreateObject("bare");
    EXPECT_FALSE(condition.Check(&bare, {}));
    eng::SceneObject& body = Mover("body", true);
    EXPECT_TRUE(condition.Check(&body, {}));
    body.GetComponent<eng::RigidBody>()->isKinematic = false;
    EXPECT_FALSE(condition.Check(&body, {}));
}

} // namespace
