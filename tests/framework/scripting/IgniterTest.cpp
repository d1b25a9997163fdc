/*
 * Checks when igniters start their triggers: on dispatched events, on being enabled or disabled,
 * and on a direct call. The fixture builds an object with a trigger, one igniter and a recording
 * action list, then activates it once everything is linked. Running the trigger adds a line to the
 * shared trace, and the recording action keeps the target it was given. The player test needs no
 * trigger run and asks an igniter directly about two colliders.
 */
#include "framework/core/EventDispatchManager.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/IgniterEventReceive.h"
#include "framework/scripting/IgniterInvoke.h"
#include "framework/scripting/IgniterOnDisable.h"
#include "framework/scripting/IgniterOnEnable.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/ActivationHold.h"
#include "engine/physics/BoxCollider.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;

class IgniterTest : public test::WorldFixture {
protected:
    IgniterTest() { Tavrin::RegisterScriptingTypes(); } // the store fields write through the variable managers

    /// A trigger on its own object with one recording item and an igniter of type I stored for all platforms
    /// (stored disabled, as the editor stores them, when `storedDisabled`).
    template <class I> I& Make(const std::string& name, bool storedDisabled = true) {
        lists.emplace_back(std::make_unique<test::ListBuilder>(W(), name + " list"));
        // One record is added for each call, so records[0] belongs to the first igniter a test
        // makes.
        records.push_back(&lists.back()->Record(trace, name));
        eng::SceneObject& object = W().CreateObject(name);
        // The object must not start before the trigger knows its igniter, or it would add a start
        // igniter and run the list by itself.
        eng::ActivationHold hold(W());
        auto& trigger = object.AddComponent<Trigger>();
        auto& igniter = object.AddComponent<I>();
        if (storedDisabled) igniter.SetEnabled(false);
        igniter.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Igniter>(&igniter));
        trigger.items.emplace_back(lists.back()->Actions());
        hold.Release();
        W().Activate(object);
        return igniter;
    }

    test::Trace trace;
    std::vector<std::unique_ptr<test::ListBuilder>> lists;
    std::vector<test::RecordAction*> records;
};

TEST_F(IgniterTest, AnEventNameWithCapitalsAndASpaceFiresOnTheNormalisedEventWithItsInvoker) {
    auto& igniter = Make<IgniterEventReceive>("on shot");
    // Set after activation but before the first frame, and it still takes effect. The leading
    // space is dropped, the capitals are lowered and the inner space becomes a hyphen, giving
    // "enemy-shot".
    igniter.eventName = " Enemy Shot";
    Frames(1);
    EventDispatchManager& bus = *EventDispatchManager::Instance();
    eng::SceneObject& zombie = W().CreateObject("zombie");
    bus.Dispatch("enemy-shot", &zombie);
    ASSERT_EQ(trace.Names(), (std::vector<std::string>{"on shot"}));
    EXPECT_EQ(records[0]->lastTarget, &zombie);
    bus.Dispatch("enemy-shot", nullptr);
    EXPECT_EQ(records[0]->lastTarget, &igniter.Object()) << "no invoker: the igniter's own object";
    bus.Dispatch("no-ammo-left", &zombie);
    // Still the two earlier runs: an event with another name adds nothing.
    EXPECT_EQ(trace.lines.size(), 2u);
}

TEST_F(IgniterTest, NoEventReachesAnIgniterWhoseObjectWasDestroyed) {
    auto& igniter = Make<IgniterEventReceive>("on shot");
    igniter.eventName = "enemy-shot";
    Frames(1);
    W().Destroy(igniter.Object());
    // Dispatched in the same frame as the destruction and again after a full frame, so neither an
    // object about to go nor one already gone may answer.
    EventDispatchManager::Instance()->Dispatch("enemy-shot", nullptr);
    Frames(1);
    EventDispatchManager::Instance()->Dispatch("enemy-shot", nullptr);
    EXPECT_TRUE(trace.lines.empty());
}

// Built by hand, because Make stores its igniter for all platforms.
TEST_F(IgniterTest, AnIgniterStoredForAnotherPlatformStaysSilent) {
    test::ListBuilder list(W());
    list.Record(trace, "a");
    eng::SceneObject& object = W().CreateObject("trigger");
    eng::ActivationHold hold(W());
    auto& trigger = object.AddComponent<Trigger>();
    auto& other = object.AddComponent<IgniterEventReceive>();
    other.eventName = "enemy-shot";
    other.SetEnabled(false);
    other.Setup(trigger);
    trigger.igniters.Add(static_cast<int>(Trigger::Platforms::Switch), eng::Ref<Igniter>(&other));
    trigger.items.emplace_back(list.Actions());
    hold.Release();
    W().Activate(object);
    Frames(2);
    // With no igniter for the running platform, the trigger falls back to a start igniter. It runs
    // the list once, not once in each of the two frames.
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"a"})) << "only the start igniter the trigger added";
    EventDispatchManager::Instance()->Dispatch("enemy-shot", nullptr);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(IgniterTest, EnableAndDisableIgnitersFireOnTheirChange) {
    auto& on = Make<IgniterOnEnable>("enabled");
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"enabled"})) << "the trigger's start-up enabling";
    // Stored enabled, so setting up the trigger involves no switch to disabled that could fire
    // this igniter early.
    auto& off = Make<IgniterOnDisable>("disabled", false);
    EXPECT_EQ(trace.lines.size(), 1u);
    // Disabling an enable igniter is silent. Only the switch back on adds the second "enabled".
    on.SetEnabled(false);
    on.SetEnabled(true);
    off.SetEnabled(false);
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"enabled", "enabled", "disabled"}));
    // Enabled again so that switching the object off is a real change from enabled to disabled.
    off.SetEnabled(true);
    off.Object().SetActive(false);
    EXPECT_EQ(trace.lines.size(), 4u) << "its trigger switched off in the same frame still executes";
}

TEST_F(IgniterTest, AnInvokeIgniterFiresOnlyWhenCalled) {
    auto& igniter = Make<IgniterInvoke>("invoked");
    Frames(2);
    EXPECT_TRUE(trace.lines.empty());
    eng::SceneObject& caller = W().CreateObject("caller");
    igniter.ExecuteTrigger(&caller);
    EXPECT_EQ(records[0]->lastTarget, &caller);
    // The igniter keeps working as an object without its trigger, and a call then has to return
    // quietly.
    igniter.trigger = eng::Ref<Trigger>();
    igniter.ExecuteTrigger(&caller);
    EXPECT_EQ(trace.lines.size(), 1u) << "without a trigger nothing happens";
}

TEST_F(IgniterTest, OnlyAColliderOnThePlayersOwnObjectIsThePlayer) {
    auto& igniter = Make<IgniterInvoke>("volume");
    eng::SceneObject& player = W().CreateObject("player");
    auto& body = player.AddComponent<eng::BoxCollider>();
    eng::SceneObject& hand = W().CreateObject("hand");
    // The hand is a child of the player, so a search up through the parents would wrongly find the
    // player's hook.
    hand.GetTransform().SetParent(&player.GetTransform(), false);
    auto& handCollider = hand.AddComponent<eng::BoxCollider>();
    // Asked before and after the hook is added, so the answer depends on the hook at the time of
    // the call, not on the object's name.
    EXPECT_FALSE(igniter.IsColliderPlayer(body)) << "no player hook";
    player.AddComponent<HookPlayer>();
    EXPECT_TRUE(igniter.IsColliderPlayer(body));
    EXPECT_FALSE(igniter.IsColliderPlayer(handCollider)) << "a child's collider is not the player's object";
}

} // namespace
