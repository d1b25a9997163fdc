/*
 * Drives a Trigger through its ways of being executed: by an igniter when frames run, and by
 * direct calls to Execute. Recording actions write into the fixture's trace, so a test reads from
 * the number of lines whether the trigger let a request through. Where the setup must be complete
 * before the trigger wakes, an activation hold is taken first, the components are filled in, the
 * hold is released and the object is activated. The other tests configure the live component
 * directly.
 */
#include "framework/scripting/Trigger.h"
#include "framework/core/ActionDebugMessage.h"
#include "framework/core/Actions.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/IgniterStart.h"
#include "framework/scripting/RegisterScriptingTypes.h"

#include "engine/core/Log.h"
#include "engine/core/PlatformIdentity.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::Actions;
using Tavrin::Core::IgniterStart;
using Tavrin::Core::Trigger;

class TriggerTest : public test::WorldFixture {
protected:
    TriggerTest() { Tavrin::RegisterScriptingTypes(); }

    // The recording actions append to this trace, so a count of lines is a count of executions.
    test::Trace trace;
};

TEST_F(TriggerTest, WithoutIgnitersItGainsAStartIgniterAndRunsItsItemsBeforeTheFirstFrame) {
    test::ListBuilder list(W());
    auto& record = list.Record(trace, "a");
    eng::SceneObject& object = W().CreateObject("trigger");
    // Keeps the new trigger from waking while its items are still being added. Waking is what
    // gives it the start igniter, so it has to happen after the setup.
    eng::ActivationHold hold(W());
    auto& trigger = object.AddComponent<Trigger>();
    trigger.items.emplace_back(list.Actions());
    trigger.items.emplace_back(); // empty items are skipped
    hold.Release();
    eng::SceneObject* executedWith = nullptr;
    // Subscribed before activation, so that the execution caused by the start igniter can't be
    // missed.
    trigger.onExecute.Add([&](eng::SceneObject* target) { executedWith = target; });
    W().Activate(object);

    eng::Ref<Tavrin::Core::Igniter> start;
    // The igniter the trigger gave itself is stored under the key for all platforms, and it points
    // back at the trigger it has to fire.
    ASSERT_TRUE(trigger.igniters.TryGetValue(Trigger::ALL_PLATFORMS_KEY, start));
    ASSERT_NE(start.As<IgniterStart>().Get(), nullptr);
    EXPECT_EQ(start->trigger.Get(), &trigger);
    // Activation only prepares the igniter; the items wait for the first frame.
    EXPECT_TRUE(trace.lines.empty());

    Frames(1);
    ASSERT_EQ(trace.Names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(trace.lines[0].frame, 1u);
    EXPECT_EQ(record.lastTarget, &object) << "the trigger's own object is the invoker";
    EXPECT_EQ(executedWith, &object);
    // A start igniter fires a single time, so further frames add no lines.
    Frames(3);
    EXPECT_EQ(trace.lines.size(), 1u) << "once";
}

TEST_F(TriggerTest, ThePlatformsIgniterIsEnabledOverTheOneForAll) {
    struct Case {
        const char* name;
        bool isMobile;
        int storedKey; // besides the one for all platforms; 0 stands for none
        bool platformEnabled;
    };
    // An igniter stored for the running platform wins. Otherwise the one for all platforms is
    // used, as on a desktop that has only a Mobile entry.
    const Case cases[] = {
        {"mobile with a Mobile igniter", true, static_cast<int>(Trigger::Platforms::Mobile), true},
        {"mobile with only one for all", true, 0, false},
        {"desktop with a Mobile igniter", false, static_cast<int>(Trigger::Platforms::Mobile), false},
        {"desktop with a Desktop igniter", false, static_cast<int>(Trigger::Platforms::Desktop), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlatformIdentity identity{false, c.isMobile};
        // The world is given a pointer to a variable local to this loop pass, which is why the
        // service is cleared again at the end of the pass.
        W().SetService<eng::PlatformIdentity>(&identity);
        eng::SceneObject& object = W().CreateObject("trigger");
        eng::ActivationHold hold(W());
        auto& trigger = object.AddComponent<Trigger>();
        auto& all = object.AddComponent<IgniterStart>();
        auto& platform = object.AddComponent<IgniterStart>();
        // Both start disabled, so an igniter found enabled afterwards was switched on by the
        // trigger.
        all.SetEnabled(false);
        platform.SetEnabled(false);
        all.Setup(trigger);
        platform.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Tavrin::Core::Igniter>(&all));
        // Without a stored key the second igniter still sits on the object but isn't in the
        // trigger's table, and it is expected to stay disabled.
        if (c.storedKey != 0) trigger.igniters.Add(c.storedKey, eng::Ref<Tavrin::Core::Igniter>(&platform));
        hold.Release();
        W().Activate(object);

        EXPECT_EQ(all.Enabled(), !c.platformEnabled);
        EXPECT_EQ(platform.Enabled(), c.platformEnabled);
        // A table that already holds an igniter suppresses the automatic one, so the count remains
        // at the two added above.
        EXPECT_EQ(object.GetComponents<IgniterStart>().size(), 2u) << "no start igniter added";
        W().SetService<eng::PlatformIdentity>(nullptr);
    }
}

TEST_F(TriggerTest, ThePlayerDistanceRuleLetsTheRadiusItselfPass) {
    using D = Trigger::PlayerDistance;
    eng::SceneObject& object = W().CreateObject("trigger");
    object.GetTransform().SetPosition({1, 0, 0});
    auto& trigger = object.AddComponent<Trigger>();
    const eng::Vector3 place = object.GetTransform().Position();
    // While the rule is off the distance isn't judged: 99 units away still gives RuleOff.
    EXPECT_EQ(trigger.CheckPlayerDistance(place, eng::Vector3{100, 0, 0}), D::RuleOff);
    trigger.minDistance = true;
    struct Case {
        std::optional<eng::Vector3> player;
        D expected;
    };
    // The place is {1,0,0} and the default radius is 5. The point {6,0,0} is exactly 5 away, and
    // {4,4,0} differs by 3 and 4, which is 5 as well; both pass. The point {6.01,0,0} is just
    // over, and {1,0,-9} shows that the distance is not signed.
    const Case cases[] = {{eng::Vector3{6, 0, 0}, D::Within},
                          {eng::Vector3{4, 4, 0}, D::Within},
                          {eng::Vector3{6.01f, 0, 0}, D::TooFar},
                          {eng::Vector3{1, 0, -9}, D::TooFar},
                          {std::nullopt, D::NoPlayer}};
    for (const Case& c : cases)
        EXPECT_EQ(trigger.CheckPlayerDistance(place, c.player), c.expected) << (c.player ? c.player->x : -1.0f);
    // Without the second argument the player is looked up through its hook, and there is none in
    // this world.
    EXPECT_EQ(trigger.CheckPlayerDistance(place), D::NoPlayer) << "no player hook";
}

TEST_F(TriggerTest, WithTheRuleOnAPlayerOnTheRadiusExecutesItAndOneJustBeyondDoesNot) {
    test::ListBuilder list(W());
    list.Record(trace, "a");
    auto& trigger = W().CreateObject("trigger").AddComponent<Trigger>();
    trigger.minDistance = true;
    trigger.items.emplace_back(list.Actions());
    eng::SceneObject& player = W().CreateObject("player");
    player.AddComponent<Tavrin::Core::HookPlayer>();
    // The trigger is left where it was created, so the player's x is its distance: 5 lies on the
    // radius, 5.01 beyond it.
    player.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    trigger.Execute();
    EXPECT_EQ(trace.lines.size(), 1u);
    player.GetTransform().SetPosition({5.01f, 0.0f, 0.0f});
    trigger.Execute();
    EXPECT_EQ(trace.lines.size(), 1u) << "too far";
    // No frame runs between destroying the player and the next request, so the lookup has to
    // disregard a destroyed player at once.
    W().Destroy(player);
    trigger.Execute();
    EXPECT_EQ(trace.lines.size(), 2u) << "a destroyed player is no player: the rule lets it pass";
}

TEST_F(TriggerTest, WithTheRuleOnAndNoPlayerItStillExecutes) {
    test::ListBuilder list(W());
    list.Record(trace, "a");
    auto& trigger = W().CreateObject("trigger").AddComponent<Trigger>();
    trigger.minDistance = true;
    trigger.items.emplace_back(list.Actions());
    trigger.Execute();
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"a"}));
}

TEST_F(TriggerTest, SwitchedOffItIgnoresRequestsExceptInTheFrameItWasSwitchedOff) {
    test::ListBuilder list(W());
    list.Record(trace, "a");
    eng::SceneObject& object = W().CreateObject("trigger");
    auto& trigger = object.AddComponent<Trigger>();
    trigger.items.emplace_back(list.Actions());
    // Lets the trigger's own start igniter fire first; its line is then cleared, so the counts
    // below come from the direct calls alone.
    Frames(1);
    trace.lines.clear();

    trigger.SetEnabled(false);
    trigger.Execute();
    EXPECT_EQ(trace.lines.size(), 1u) << "disabled in this frame: still executes";
    // The exception lasts only for the frame of the switch. Once a frame has passed, the same call
    // is ignored.
    Frames(1);
    trigger.Execute();
    EXPECT_EQ(trace.lines.size(), 1u);
    trigger.SetEnabled(true);
    trigger.Execute();
    EXPECT_EQ(trace.lines.size(), 2u);
}

TEST_F(TriggerTest, ATemplateItemIsCopiedAnewForEachExecution) {
    eng::ActivationHold hold(W());
    // A detached object belongs to no scene and serves as a template: executing an item that
    // refers to it works on a copy.
    eng::SceneObject& prototype = W().CreateDetachedObject("scripted");
    auto& list = prototype.AddComponent<Tavrin::Core::IActionsList>();
    auto& message = prototype.AddComponent<Tavrin::Core::ActionDebugMessage>();
    message.message = "from the template";
    list.actions.emplace_back(&message);
    auto& actions = prototype.AddComponent<Actions>();
    actions.actionsList = eng::Ref<Tavrin::Core::IActionsList>(&list);
    // Released without activating the prototype, which has to stay outside the scenes.
    hold.Release();

    eng::SceneObject& object = W().CreateObject("trigger");
    object.GetTransform().SetPosition({3.0f, 0.0f, 1.0f});
    auto& trigger = object.AddComponent<Trigger>();
    trigger.items.emplace_back(actions);
    Frames(1);

    // Capturing starts after the first frame, so the message from the start igniter's execution
    // isn't counted, only those of the two calls.
    eng::LogCapture log(W().GetLog());
    trigger.Execute();
    trigger.Execute();
    EXPECT_EQ(log.Count(eng::LogLevel::Info), 2);
    int copies = 0;
    for (auto* root : W().ActiveScene()->Roots()) {
        // Copies carry the template's name and stand at the top level of the scene, which is how
        // they are found among the other roots.
        if (root->Name() != "scripted") continue;
        ++copies;
        EXPECT_EQ(root->GetTransform().Position().x, 3.0f) << "at the trigger's position";
    }
    // Copies are not reused or removed between executions: one from the first frame and two from
    // the calls make three.
    EXPECT_EQ(copies, 3) << "one for the start igniter's execution, one for each call";
    EXPECT_EQ(prototype.GetScene(), nullptr) << "the template itself stays out of the scenes";
}

} // namespace
