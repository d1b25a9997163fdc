// The flow-control actions that steer other lists: running one beside or before the rest of a list, ending one,
// branching through a Conditions, firing a trigger, and setting the time scale through the TimeManager.
#include "framework/scripting/ActionActions.h"
#include "framework/scripting/ActionCancelActions.h"
#include "framework/scripting/ActionConditions.h"
#include "framework/scripting/ActionTimescale.h"
#include "framework/scripting/ActionTrigger.h"
#include "framework/scripting/Clause.h"
#include "framework/scripting/ConditionSimple.h"
#include "framework/scripting/Conditions.h"
#include "framework/scripting/IConditionsList.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/Trigger.h"

#include "framework/core/ActionComment.h"
#include "framework/core/ActionMethods.h"
#include "framework/core/ActionWait.h"
#include "framework/core/Actions.h"
#include "framework/core/IActionsList.h"
#include "framework/core/TimeManager.h"

#include "engine/core/Log.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::HelperLocalVariable;
using Tavrin::Variables::VariableProperty;
using test::ListBuilder;
using Strings = std::vector<std::string>;

// Builds action lists in a test world, starts them, steps frames and checks which actions ran, in
// which frame and for which target. Scripted and recording actions write their names to the shared
// trace, which FrameOf and trace.Names() read back. A test fills its lists first, then calls
// Execute or ExecuteWithTarget, which runs the first actions within the call, and then steps with
// Frames or RunOut. Tests that loop over cases clear the trace at the start of a case when they
// compare its contents, since lines from earlier cases would otherwise count. FlowConditionsTest
// adds a ready-made branch with two possible lists.
class FlowActionsTest : public test::SceneVariables {
protected:
    // Runs before the test body adds its components. gtest builds a new fixture for each test, so
    // the registration is repeated within one process.
    FlowActionsTest() { Tavrin::RegisterScriptingTypes(); }

    // Each builder sits behind a unique_ptr, so the returned reference stays valid when later
    // calls make the vector grow. Names need not be unique; loops reuse them.
    ListBuilder& List(const std::string& name) { return *lists.emplace_back(std::make_unique<ListBuilder>(W(), name)); }
    std::uint64_t Now() const { return world->GetTime().frameCount; }
    /// The frame `name` first ran in, relative to `start`; -1 when it did not run.
    std::int64_t FrameOf(const std::string& name, std::uint64_t start) const {
        // Takes the earliest matching line, so a name recorded twice reports its first run.
        // `start` should be read before the list is started: a line from one frame earlier would
        // also give -1.
        for (const auto& l : trace.lines)
            if (l.name == name) return static_cast<std::int64_t>(l.frame - start);
        return -1;
    }
    /// Steps until `list` is idle, at most `limit` frames; returns the frames stepped.
    int RunOut(ListBuilder& list, int limit = 1000) {
        // Gives 0 when the list ended within the call that started it. A result equal to `limit`
        // can mean that it is still running, which the test at scale 0 relies on.
        int frames = 0;
        for (; list.List().isExecuting && frames < limit; ++frames)
            Frames(1);
        return frames;
    }
    /// A property reading the SceneObject local variable `name` of the invoker.
    static VariableProperty InvokersLocal(const std::string& name) {
        // The variable is looked up on the invoker, so a list using this property has to be
        // started with ExecuteWithTarget.
        VariableProperty p(VariableProperty::GetVarType::LocalVariable);
        p.local.name = name;
        p.local.targetType = HelperLocalVariable::Target::Invoker;
        return p;
    }
    /// An invoker whose local variable "pick" holds `held`.
    eng::SceneObject& InvokerHolding(eng::SceneObject* held) {
        eng::SceneObject& invoker = W().CreateObject("invoker");
        // The same name "pick" must be given to InvokersLocal for the action to find the object.
        Locals(invoker, {Variable("pick", DataType::SceneObject, Boxed(held))});
        return invoker;
    }

    test::Trace trace;
    std::vector<std::unique_ptr<ListBuilder>> lists;
};

TEST_F(FlowActionsTest, RunningAListWithoutWaitingGoesOnBesideItAndBypassesItsComponentsRules) {
    ListBuilder& inner = List("inner");
    inner.Script(trace, "inner", 3);
    inner.Record(trace, "inner done");
    // These two settings and the two events below belong to the Actions component. The test
    // expects none of them to take effect when another list starts this one.
    inner.Actions().runInBackground = false;
    inner.Actions().destroyAfterFinishing = true;
    int innerEvents = 0;
    inner.Actions().onExecute.Add([&innerEvents](eng::SceneObject*) { ++innerEvents; });
    inner.Actions().onFinish.Add([&innerEvents] { ++innerEvents; });
    // The flag is static, so it holds for all Actions components, not for one list.
    Actions::IS_BLOCKING_ACTION_RUNNING = true; // another foreground list runs

    ListBuilder& outer = List("outer");
    outer.Add<ActionActions>().actions = eng::Ref<Actions>(&inner.Actions());
    outer.Record(trace, "outer next");
    eng::SceneObject& invoker = W().CreateObject("invoker");
    const std::uint64_t start = Now();
    outer.Actions().ExecuteWithTarget(&invoker);
    // Steps on the inner list because the outer one is done sooner: it records "outer next" in
    // frame 1, while "inner done" comes in frame 4.
    RunOut(inner);

    EXPECT_EQ(FrameOf("inner", start), 0) << "started inside the outer list's step, foreground rule or not";
    EXPECT_EQ(FrameOf("outer next", start), 1) << "the outer list did not wait";
    EXPECT_EQ(FrameOf("inner done", start), 4);
    // Index 1 is the recording action, added after the scripted one at index 0.
    EXPECT_EQ(inner.Array()[1].As<test::RecordAction>()->lastTarget, &invoker) << "the target is handed on";
    EXPECT_EQ(innerEvents, 0) << "no onExecute, no onFinish";
    // One more frame gives a destruction requested at the end of the list time to show.
    Frames(1);
    EXPECT_FALSE(inner.Object().IsDestroyed()) << "no destruction after finishing";
}

TEST_F(FlowActionsTest, WaitingForAListGoesOnOnlyAfterItEnds) {
    ListBuilder& inner = List("inner");
    inner.Script(trace, "inner", 3);
    inner.Record(trace, "inner done");
    ListBuilder& outer = List("outer");
    auto& run = outer.Add<ActionActions>();
    run.actions = eng::Ref<Actions>(&inner.Actions());
    // This flag is what separates the test from the one before: there "outer next" ran in frame 1,
    // here it has to come after frame 4.
    run.waitToFinish = true;
    outer.Record(trace, "outer next");
    const std::uint64_t start = Now();

    outer.Actions().Execute();
    RunOut(outer);
    // The inner list keeps the same timing as when nobody waits: a script of 3 frames from frame
    // 0, then the record in frame 4.
    const std::int64_t done = FrameOf("inner done", start);
    EXPECT_EQ(done, 4);
    EXPECT_GT(FrameOf("outer next", start), done);
    EXPECT_LE(FrameOf("outer next", start), done + 2) << "seen within a frame, then its own last value";
}

TEST_F(FlowActionsTest, StoppingTheWaitingListStopsTheInnerOneCancellingLetsItFinish) {
    // Both passes build new lists, so the stop given in the first cannot reach the second.
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "Stop" : "Cancel");
        trace.lines.clear();
        ListBuilder& inner = List("inner");
        // One second is 60 frames. After the 10 stepped below about 50 remain, which is the lower
        // limit expected for the cancelled run.
        inner.Add<ActionWait>().waitTime = 1.0f;
        inner.Record(trace, "inner done");
        ListBuilder& outer = List("outer");
        auto& run = outer.Add<ActionActions>();
        run.actions = eng::Ref<Actions>(&inner.Actions());
        run.waitToFinish = true;
        outer.Record(trace, "outer next");

        outer.Actions().Execute();
        Frames(10);
        // Stop goes through the component and reaches the inner list too; Cancel on the outer list
        // keeps its running action, here the wait, going to its end.
        if (stop)
            outer.Actions().Stop();
        else
            outer.List().Cancel();
        const int frames = RunOut(outer);
        EXPECT_FALSE(inner.List().isExecuting);
        // "outer next" is missing in both passes, since neither way lets the outer list start
        // another action. The inner record appears only if the inner list could finish.
        EXPECT_EQ(trace.Names(), stop ? Strings{} : Strings{"inner done"});
        if (stop)
            EXPECT_LE(frames, 3);
        else
            EXPECT_GE(frames, 50);
    }
}

TEST_F(FlowActionsTest, ASecondRunClearsTheStopLeftByTheFirst) {
    ListBuilder& inner = List("inner");
    inner.Add<ActionWait>().waitTime = 0.5f;
    inner.Record(trace, "inner done");
    ListBuilder& outer = List("outer");
    auto& run = outer.Add<ActionActions>();
    run.actions = eng::Ref<Actions>(&inner.Actions());
    run.waitToFinish = true;
    // If this request survived into the run below, the action would stop the inner list during its
    // wait and "inner done" would not be recorded.
    run.Stop(); // left over, with no run going

    outer.Actions().Execute();
    RunOut(outer);
    EXPECT_EQ(trace.Names(), (Strings{"inner done"}));
}

TEST_F(FlowActionsTest, AWaitEndsWhenTheInnerComponentIsDestroyed) {
    ListBuilder& inner = List("inner");
    // Far longer than the test runs, so the outer list cannot go on because the inner one ended by
    // itself.
    inner.Script(trace, "inner", 500);
    ListBuilder& outer = List("outer");
    auto& run = outer.Add<ActionActions>();
    run.actions = eng::Ref<Actions>(&inner.Actions());
    run.waitToFinish = true;
    outer.Record(trace, "outer next");
    outer.Actions().Execute();
    Frames(5);

    // Destroys the component in mid-run. The waiting action has to notice that its target is gone,
    // or the outer list would run up to the limit of 1000 frames.
    W().Destroy(inner.Actions());
    EXPECT_LE(RunOut(outer), 2);
    EXPECT_EQ(trace.Names(), (Strings{"inner", "outer next"}));
}

TEST_F(FlowActionsTest, AListThatStartsItselfRunsTwiceSideBySide) {
    ListBuilder& list = List("self");
    list.Record(trace, "a");
    // The pause puts the restart in a later frame: "a" runs in frame 0, the script takes the next
    // frames, and the list starts itself in frame 3.
    list.Script(trace, "pause", 2);
    list.Add<ActionActions>().actions = eng::Ref<Actions>(&list.Actions());
    const std::uint64_t start = Now();
    list.Actions().Execute();
    // Enough to reach the second start. Waiting for the list to become idle would not do, as each
    // run starts another.
    Frames(3);
    std::vector<std::uint64_t> runs;
    for (const auto& l : trace.lines)
        if (l.name == "a") runs.push_back(l.frame - start);
    EXPECT_EQ(runs, (std::vector<std::uint64_t>{0, 3})) << "the second run began while the first went on";
}

TEST_F(FlowActionsTest, ACycleWithoutAPauseIsStartedOnceAndWarned) {
    struct Case {
        const char* name;
        std::function<void(ListBuilder&, Conditions&)> build;
    };
    // Neither cycle has an action that takes time, so without a guard the starts would nest inside
    // one call without end. In the second, the branch has no clauses and so falls to its default
    // actions, which are the list itself.
    const Case cases[] = {
        {"a list running itself",
         [](ListBuilder& list, Conditions&) {
             list.Add<ActionActions>().actions = eng::Ref<Actions>(&list.Actions());
         }},
        {"a list waiting for a branch back to itself",
         [](ListBuilder& list, Conditions& branch) {
             branch.defaultActions = eng::Ref<Actions>(&list.Actions());
             list.Add<ActionConditions>().conditions = eng::Ref<Conditions>(&branch);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        // Made anew for each case, so the one warning expected below belongs to this case alone.
        eng::LogCapture log(W().GetLog());
        ListBuilder& list = List(tc.name);
        list.Record(trace, "a");
        // Created for both cases; the first builder ignores it.
        auto& branch = W().CreateObject("branch").AddComponent<Conditions>();
        tc.build(list, branch);
        list.Actions().Execute();
        Frames(3);
        EXPECT_EQ(trace.Names(), (Strings{"a", "a"})) << "the outer run and one inner run";
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    }
}

TEST_F(FlowActionsTest, AVariableSourceLooksOnTheObjectAndCancellingAlsoBelowIt) {
    struct Case {
        const char* name;
        bool cancelling; // ActionCancelActions, else ActionActions
        bool onChild;    // the Actions sits on a child of the object the variable holds
        bool reached;
    };
    // Running looks on the held object itself, while cancelling also searches below it. So the
    // same child placement is missed by the one and found by the other.
    const Case cases[] = {
        {"run: on the object", false, false, true},
        {"run: not on a child", false, true, false},
        {"cancel: on the object", true, false, true},
        {"cancel: on a child", true, true, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        ListBuilder& target = List("target");
        target.Script(trace, "target", 30);
        target.Record(trace, "after");
        eng::SceneObject& parent = W().CreateObject("parent");
        if (tc.onChild) target.Object().GetTransform().SetParent(&parent.GetTransform());
        // With onChild the variable holds the parent, which has no Actions of its own, so the
        // target can be reached only by a search downwards.
        eng::SceneObject& invoker = InvokerHolding(tc.onChild ? &parent : &target.Object());

        ListBuilder& list = List("steering");
        if (tc.cancelling) {
            auto& cancel = list.Add<ActionCancelActions>();
            cancel.source = ActionCancelActions::Source::Variable;
            cancel.variable = InvokersLocal("pick");
            // There must be a run to cancel, so the target starts before the steering list does.
            target.Actions().Execute();
        } else {
            auto& run = list.Add<ActionActions>();
            run.source = ActionActions::Source::Variable;
            run.variable = InvokersLocal("pick");
        }
        list.Actions().ExecuteWithTarget(&invoker);
        if (tc.cancelling) {
            // Read before a frame is stepped, so the cancel has to take effect within the call
            // that starts the steering list.
            EXPECT_EQ(target.List().cancelExecution, tc.reached);
        }
        RunOut(list);
        // When the target was not reached it never started, and this returns at once with 0
        // frames.
        RunOut(target);
        const Strings expected = tc.cancelling ? Strings{"target"} // nothing after the running action
                                               : (tc.reached ? Strings{"target", "after"} : Strings{});
        EXPECT_EQ(trace.Names(), expected);
    }
}

TEST_F(FlowActionsTest, CancellingLetsTheRunningActionFinishStoppingTellsItToStop) {
    for (bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "stopImmidiately" : "cancel");
        trace.lines.clear();
        ListBuilder& target = List("target");
        // Keeps a reference to the action, because its count of stop calls is what tells the two
        // ways apart.
        auto& running = target.Script(trace, "running", 20);
        target.Record(trace, "after");
        ListBuilder& list = List("canceller");
        auto& cancel = list.Add<ActionCancelActions>();
        cancel.actions = eng::Ref<Actions>(&target.Actions());
        cancel.stopImmidiately = immediately;

        target.Actions().Execute();
        // Brings the target 5 frames into its 20, so the cancel meets an action that is running.
        Frames(5);
        list.Actions().Execute();
        EXPECT_FALSE(list.List().isExecuting) << "finishes at once";
        // Both ways set the flag that keeps "after" from starting; stopImmidiately additionally
        // calls Stop on the running action, once.
        EXPECT_TRUE(target.List().cancelExecution);
        EXPECT_EQ(running.stopCalls, immediately ? 1 : 0);
        RunOut(target);
        EXPECT_EQ(trace.Names(), (Strings{"running"}));
    }
}

TEST_F(FlowActionsTest, WithNothingChosenEachActionDoesNothingAndFinishes) {
    struct Case {
        const char* name;
        std::function<void(ListBuilder&)> add;
        int frames; // the list takes, start to end
    };
    // A count of 0 means the list ended inside ExecuteWithTarget, with "next" recorded there too;
    // 1 means the action gave up one frame even though it had nothing to do.
    const Case cases[] = {
        {"ActionActions", [](ListBuilder& l) { l.Add<ActionActions>(); }, 1},
        {"ActionActions waiting", [](ListBuilder& l) { l.Add<ActionActions>().waitToFinish = true; }, 1},
        {"ActionActions, a variable holding a number",
         [](ListBuilder& l) {
             auto& a = l.Add<ActionActions>();
             a.source = ActionActions::Source::Variable;
             // "count" exists on the invoker but holds the number 3, so it supplies no object to
             // search for an Actions component. The action has to treat this like an empty choice.
             a.variable = InvokersLocal("count");
         },
         1},
        {"ActionCancelActions", [](ListBuilder& l) { l.Add<ActionCancelActions>(); }, 0},
        {"ActionConditions not waiting", [](ListBuilder& l) { l.Add<ActionConditions>().waitToFinish = false; }, 0},
        {"ActionConditions waiting", [](ListBuilder& l) { l.Add<ActionConditions>(); }, 1},
        {"ActionTrigger", [](ListBuilder& l) { l.Add<ActionTrigger>(); }, 0},
        {"ActionMethods", [](ListBuilder& l) { l.Add<ActionMethods>(); }, 0},
        {"ActionComment", [](ListBuilder& l) { l.Add<ActionComment>().comment = "why"; }, 0},
    };
    eng::SceneObject& invoker = W().CreateObject("invoker");
    Locals(invoker, {Variable("count", DataType::Number, Boxed(3.0f))});
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        ListBuilder& list = List(tc.name);
        tc.add(list);
        list.Record(trace, "next");
        eng::LogCapture log(W().GetLog());
        list.Actions().ExecuteWithTarget(&invoker);
        EXPECT_EQ(RunOut(list), tc.frames);
        EXPECT_EQ(trace.Names(), (Strings{"next"}));
        // Counts entries of all levels: an action left without a choice must not even log a
        // warning.
        EXPECT_EQ(log.Entries().size(), 0u);
    }
}

class FlowConditionsTest : public FlowActionsTest {
protected:
    /// A Conditions with one clause holding or not, whose actions record "clause", and default actions that
    /// record "default"; both lists take `frames` frames.
    Conditions& Branch(bool holds, int frames) {
        // Both lists are built whichever way the condition goes, so a wrong choice leaves a wrong
        // name in the trace instead of nothing.
        ListBuilder& clauseList = List("clause list");
        clauseList.Script(trace, "clause", frames);
        ListBuilder& defaultList = List("default list");
        defaultList.Script(trace, "default", frames);
        eng::SceneObject& object = W().CreateObject("branch");
        auto& condition = object.AddComponent<ConditionSimple>();
        // Decides the branch: the clause reads its conditions list, which holds this one
        // condition, and if it is not satisfied the default actions are taken.
        condition.satisfied = holds;
        auto& conditionsList = object.AddComponent<IConditionsList>();
        conditionsList.conditions.emplace_back(&condition);
        auto& clause = object.AddComponent<Clause>();
        clause.conditionsList = eng::Ref<IConditionsList>(&conditionsList);
        clause.actions = eng::Ref<Actions>(&clauseList.Actions());
        auto& branch = object.AddComponent<Conditions>();
        branch.clauses.emplace_back(&clause);
        branch.defaultActions = eng::Ref<Actions>(&defaultList.Actions());
        // Adds to a fixture member, so a test that builds several branches has to reset the count
        // between them.
        branch.onInteract.Add([this] { ++interactions; });
        return branch;
    }
    int interactions = 0;
};

TEST_F(FlowConditionsTest, WaitingForABranchWaitsForTheChosenListNotWaitingGoesOnAtOnce) {
    struct Case {
        const char* name;
        bool waitToFinish;
        bool holds;
        const char* chosen;
        int interactions; // only the instant interaction raises onInteract
        bool waited;
    };
    // The rows cross waiting with the clause's result. The choice of list must not depend on
    // waiting, whereas the onInteract count and the frame of "next" must.
    const Case cases[] = {
        {"waiting, the clause holds", true, true, "clause", 0, true},
        {"waiting, the default", true, false, "default", 0, true},
        {"not waiting, the clause holds", false, true, "clause", 1, false},
        {"not waiting, the default", false, false, "default", 1, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        interactions = 0;
        Conditions& branch = Branch(tc.holds, 5);
        ListBuilder& list = List("brancher");
        auto& action = list.Add<ActionConditions>();
        action.conditions = eng::Ref<Conditions>(&branch);
        action.waitToFinish = tc.waitToFinish;
        list.Record(trace, "next");
        const std::uint64_t start = Now();
        list.Actions().Execute();
        RunOut(list);
        // Without waiting, the brancher ends at once while the chosen list still has its 5 frames
        // to run. These extra frames let it finish and would reveal a second list started late.
        Frames(10);
        EXPECT_EQ(FrameOf(tc.chosen, start), 0);
        // Exactly two lines also prove that the list not chosen stayed silent.
        EXPECT_EQ(trace.lines.size(), 2u) << "the chosen list and the next action";
        EXPECT_EQ(interactions, tc.interactions);
        // A waited list of 5 frames begins in frame 0, so "next" has to come after frame 5;
        // without waiting it runs in frame 0, within the Execute call.
        if (tc.waited)
            EXPECT_GT(FrameOf("next", start), 5);
        else
            EXPECT_EQ(FrameOf("next", start), 0);
    }
}

TEST_F(FlowConditionsTest, AWaitedBranchRunsAForegroundListWhileAnotherRuns) {
    Conditions& branch = Branch(true, 2);
    // A foreground list with the blocking flag set is the situation in which the component's own
    // rule would matter; the waited branch has to run the list all the same.
    branch.clauses[0]->actions->runInBackground = false;
    Actions::IS_BLOCKING_ACTION_RUNNING = true;
    ListBuilder& list = List("brancher");
    list.Add<ActionConditions>().conditions = eng::Ref<Conditions>(&branch);
    list.Actions().Execute();
    RunOut(list);
    EXPECT_EQ(trace.Names(), (Strings{"clause"}));
}

TEST_F(FlowActionsTest, ATriggerFiresWithTheListsTargetAsInvoker) {
    ListBuilder& reaction = List("reaction");
    auto& record = reaction.Record(trace, "reaction");
    // No frame is stepped, so the start igniter the trigger gains never fires.
    auto& trigger = W().CreateObject("trigger").AddComponent<Trigger>();
    trigger.items.emplace_back(reaction.Actions());
    eng::SceneObject* fired = nullptr;
    // Captures the invoker as the trigger's event reports it, apart from the target that the
    // reaction list receives.
    trigger.onExecute.Add([&fired](eng::SceneObject* invoker) { fired = invoker; });

    ListBuilder& list = List("firing");
    list.Add<ActionTrigger>().trigger = eng::Ref<Trigger>(&trigger);
    eng::SceneObject& invoker = W().CreateObject("invoker");
    list.Actions().ExecuteWithTarget(&invoker);
    // Nothing has been stepped, so the steering list, the trigger and the reaction all ran inside
    // the one call, with the same object handed through.
    EXPECT_EQ(fired, &invoker);
    EXPECT_EQ(trace.Names(), (Strings{"reaction"}));
    EXPECT_EQ(record.lastTarget, &invoker);
}

TEST_F(FlowActionsTest, TheTimescaleActionSetsTheDefaultLayerReadForTheInvoker) {
    struct Case {
        const char* name;
        float value;
        float otherLayer; // 0: none
        float scale;
        float fixedStep;
    };
    // The fixed step is 0.02 times the resulting scale: 0.25 gives 0.005, 99 gives 1.98 and 0.5
    // gives 0.01. In the last row the layers hold 1 and 0.5, and the lower one wins.
    const Case cases[] = {
        {"a quarter", 0.25f, 0.0f, 0.25f, 0.005f},
        {"at most 99", 150.0f, 0.0f, 99.0f, 1.98f},
        {"another layer holds it lower", 1.0f, 0.5f, 0.5f, 0.01f},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TimeManager& time = *TimeManager::Instance();
        // The manager is shared by the cases, so a layer left from the one before would affect the
        // resulting scale.
        time.timeScales.clear();
        // Uses a layer key that has to differ from LAYER_DEFAULT, or the action would overwrite
        // this value instead of competing with it.
        if (tc.otherLayer > 0.0f) time.SetTimeScale(tc.otherLayer, 7);
        eng::SceneObject& invoker = W().CreateObject("invoker");
        Locals(invoker, {Variable("slow", DataType::Number, Boxed(tc.value))});
        ListBuilder& list = List(tc.name);
        auto& action = list.Add<ActionTimescale>();
        // Makes the action read "slow" from the invoker instead of using its constant value.
        action.timeScale.optionIndex = Tavrin::Variables::PropertyOption::UseLocalVariable;
        action.timeScale.local.name = "slow";
        action.timeScale.local.targetType = HelperLocalVariable::Target::Invoker;
        list.Actions().ExecuteWithTarget(&invoker);
        EXPECT_FLOAT_EQ(W().TimeScale(), tc.scale);
        EXPECT_FLOAT_EQ(W().GetTime().fixedDeltaTime, tc.fixedStep);
        // The layer keeps the requested value, such as 150, although the world runs at 99: the
        // limit applies to the result, not to what is stored.
        EXPECT_FLOAT_EQ(time.timeScales.at(TimeManager::LAYER_DEFAULT).to, tc.value);
    }
}

TEST_F(FlowActionsTest, AWaitLastsLongerInSlowMotionAndForeverAtScale0) {
    struct Case {
        const char* name;
        float scale;
        int frames; // 60 a second; -1: still waiting after 1000
    };
    // Two seconds of scaled time are 120 frames at 60 a second. At half speed each frame counts
    // half, which gives 240, and at 0 the wait makes no progress.
    const Case cases[] = {{"scale 1", 1.0f, 120}, {"scale 0.5", 0.5f, 240}, {"scale 0", 0.0f, -1}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ListBuilder& list = List(tc.name);
        list.Add<ActionTimescale>().timeScale.value = tc.scale;
        list.Add<ActionWait>().waitTime = 2.0f;
        // Restores normal speed once the wait is over, so the next case starts from scale 1.
        list.Add<ActionTimescale>().timeScale.value = 1.0f;
        list.Actions().Execute();
        const int frames = RunOut(list);
        if (tc.frames >= 0) {
            // One frame of tolerance, because the wait ends on a whole frame and adds up rounded
            // frame times.
            EXPECT_NEAR(frames, tc.frames, 1);
        } else {
            EXPECT_EQ(frames, 1000);
            // A stop must still end the wait when scaled time stands still.
            list.Actions().Stop();
            EXPECT_EQ(RunOut(list), 1) << "ended by a stop";
            // The stopped list did not reach its last action, so the scale is put back to 1 here
            // by hand.
            TimeManager::Instance()->SetTimeScale(1.0f, TimeManager::LAYER_DEFAULT);
        }
    }
}

} // namespace
