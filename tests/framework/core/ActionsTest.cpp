/*
 * Runs action lists in a test world and checks order, frame timing, jumps, stopping, destruction
 * and exceptions. A test builds a list with ListBuilder, attaches counters with Watch, calls
 * Execute, steps frames with RunOut or Frames, then compares the trace and the counters. Instant
 * actions complete inside Execute, while resumable ones need frames to be stepped. Foreground
 * lists share the static IS_BLOCKING_ACTION_RUNNING, so a foreground run has to end before the
 * next one can start.
 */
#include "framework/core/Actions.h"
#include "framework/core/ActionWait.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/IActionsList.h"
#include "framework/core/RegisterCoreTypes.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::Actions;
using test::ListBuilder;
using test::ScriptAction;
using test::Trace;
using Strings = std::vector<std::string>;

class ActionsTest : public test::WorldFixture {
protected:
    ActionsTest() { Tavrin::RegisterCoreTypes(); }

    /// Counts onExecute and onFinish of `actions`.
    struct Counts {
        int executed = 0;
        int finished = 0;
    };
    // The listeners keep a reference to the new element of `counts_`, and so does the caller. That
    // vector must therefore not reallocate while a test runs, which is what the reserve in SetUp
    // is for.
    Counts& Watch(Actions& actions) {
        Counts& c = counts_.emplace_back();
        actions.onExecute.Add([&c](eng::SceneObject*) { ++c.executed; });
        actions.onFinish.Add([&c] { ++c.finished; });
        return c;
    }

    std::uint64_t Frame() { return W().GetTime().frameCount; }

    /// Steps until the list is idle (at most `limit` frames); returns the frames stepped.
    int RunOut(ListBuilder& list, int limit = 1000) {
        // Gives 0 for a list that is already idle and `limit` for one that never ends, so an
        // endless loop fails a later check instead of hanging the test.
        int frames = 0;
        while (list.List().isExecuting && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    Trace trace;
    std::vector<Counts> counts_;

    // Room for eight Watch calls per test. The jump test uses the most, one for each of its seven
    // cases; a ninth call would move the elements and leave the earlier references dangling.
    void SetUp() override { counts_.reserve(8); }
};

TEST_F(ActionsTest, InstantActionsRunInsideExecuteAndFinishThere) {
    ListBuilder list(W());
    list.Record(trace, "a");
    list.Record(trace, "b");
    list.Record(trace, "c");
    Counts& c = Watch(list.Actions());
    eng::SceneObject& invoker = W().CreateObject("invoker");

    // No frame is stepped between this call and the checks, so all three actions and both events
    // must have happened before it returns.
    list.Actions().ExecuteWithTarget(&invoker);

    EXPECT_EQ(trace.Names(), (Strings{"a", "b", "c"}));
    EXPECT_EQ(c.executed, 1);
    EXPECT_EQ(c.finished, 1);
    EXPECT_FALSE(list.List().isExecuting);
    // -1 is the index of an idle list; 0 would be a valid position.
    EXPECT_EQ(list.List().executingIndex, -1);
    EXPECT_EQ(list.Array()[2].As<test::RecordAction>()->lastTarget, &invoker) << "the invoker is handed on";
    EXPECT_EQ(W().Routines().RunningCount(), 0u);
}

TEST_F(ActionsTest, OneSecondWaitPacesTheListAtSixtyFrames) {
    ListBuilder list(W());
    list.Record(trace, "a");
    list.Add<Tavrin::Core::ActionWait>().waitTime = 1.0f;
    list.Record(trace, "b");
    Counts& c = Watch(list.Actions());
    Frames(5); // not at time 0

    // Returns with the list still running: "a" is done, the wait is pending, and "b" needs later
    // frames.
    list.Actions().Execute();
    ASSERT_EQ(trace.Names(), (Strings{"a"}));
    EXPECT_TRUE(list.List().isExecuting);
    EXPECT_EQ(c.finished, 0);
    RunOut(list);

    ASSERT_EQ(trace.Names(), (Strings{"a", "b"}));
    // Comparing the two frame numbers cancels out the five frames stepped beforehand, leaving just
    // the wait: 1.0 second is 60 frames here.
    EXPECT_EQ(trace.lines[1].frame - trace.lines[0].frame, 60u);
    EXPECT_EQ(c.finished, 1);
}

// The next index is the action's own index plus the offset plus 1. Offset 1 at index 2 gives 4, so
// r3 is skipped; -2 at index 2 gives 1, so r1 runs again. A result below 0 restarts at 0 and one
// past the end finishes the run. The two int32 extremes check that this sum does not wrap round:
// the largest offset at index 0 must end the run, not jump backwards.
TEST_F(ActionsTest, JumpOffsetsMoveThePosition) {
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        int size; // entries r0..r(size-1), recorders except the jump
        int at;   // index of the jumping action
        std::int32_t offset;
        Strings expected;
    };
    const Case cases[] = {
        {"0: the next one", 4, 1, 0, {"r0", "jump", "r2", "r3"}},
        {"1 at index 2 of five skips 3", 5, 2, 1, {"r0", "r1", "jump", "r4"}},
        {"5 at the last of four ends the run", 4, 3, 5, {"r0", "r1", "r2", "jump"}},
        {"-1 repeats it", 3, 1, -1, {"r0", "jump", "jump", "jump"}},
        {"-2 goes back one before it", 3, 2, -2, {"r0", "r1", "jump", "r1", "jump"}},
        {"the smallest int32 restarts at 0", 2, 1, MIN, {"r0", "jump", "r0", "jump"}},
        {"the largest int32 ends the run", 3, 0, std::numeric_limits<std::int32_t>::max(), {"jump"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        ListBuilder list(W(), tc.name);
        ScriptAction* jump = nullptr;
        for (int i = 0; i < tc.size; ++i) {
            if (i == tc.at)
                jump = &list.Script(trace, "jump", 0, ScriptAction::Last::Int, tc.offset);
            else
                list.Record(trace, "r" + std::to_string(i));
        }
        Counts& c = Watch(list.Actions());
        list.Actions().Execute();
        // Loops are cut once the trace is long enough; the rest must then match the expected prefix.
        for (int f = 0; f < 20 && list.List().isExecuting && trace.lines.size() < tc.expected.size(); ++f)
            Frames(1);
        if (list.List().isExecuting) {
            // Looping cases never end by themselves. Cancel stops the run after the current
            // action, and the largest offset makes sure that a further pass through the jump would
            // leave the list as well.
            list.List().Cancel();
            jump->offset = std::numeric_limits<std::int32_t>::max();
            RunOut(list);
        }
        Strings names = trace.Names();
        // One step can run several actions, so a loop may have logged more than expected. Only the
        // surplus is cut: a trace that is too short keeps its length and still fails the
        // comparison.
        names.resize(names.size() < tc.expected.size() ? names.size() : tc.expected.size());
        EXPECT_EQ(names, tc.expected);
        EXPECT_EQ(c.finished, 1);
    }
}

TEST_F(ActionsTest, LastValueDecidesWhetherTheRunGoesOn) {
    struct Case {
        const char* name;
        ScriptAction::Last last;
        int frames;
        bool goesOn;
    };
    // Last::Nothing is paired with 0 frames on purpose. With 1 frame the routine would yield
    // eng::Next from its loop, and the case would repeat the one for Last::None.
    const Case cases[] = {
        {"an integer", ScriptAction::Last::Int, 1, true},
        {"a wait counts as 0", ScriptAction::Last::Other, 1, true},
        {"none ends the run", ScriptAction::Last::None, 1, false},
        {"no value at all ends the run", ScriptAction::Last::Nothing, 0, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        ListBuilder list(W(), tc.name);
        list.Script(trace, "s", tc.frames, tc.last, 0);
        list.Record(trace, "after");
        // Made a foreground list so that the check of IS_BLOCKING_ACTION_RUNNING below means
        // something; a background list would not set it.
        list.Actions().runInBackground = false;
        Counts& c = Watch(list.Actions());
        list.Actions().Execute();
        RunOut(list);
        EXPECT_EQ(trace.Names(), tc.goesOn ? (Strings{"s", "after"}) : (Strings{"s"}));
        // A broken contract still counts as finished: the list and the foreground rule are free again.
        EXPECT_FALSE(list.List().isExecuting);
        EXPECT_EQ(list.List().executingIndex, -1);
        EXPECT_EQ(c.finished, 1);
        EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
        list.Actions().Execute();
        EXPECT_EQ(c.executed, 2) << "the list can run again";
        // Lets the second run end before the next case, whose foreground list would otherwise be
        // refused.
        RunOut(list);
    }
}

TEST_F(ActionsTest, RequestWhileRunningIsDroppedWithoutEvents) {
    ListBuilder list(W());
    list.Script(trace, "s", 3);
    Counts& c = Watch(list.Actions());
    list.Actions().Execute();
    // Asked again in the same frame, and once more a frame later: both requests find the list busy
    // and must raise neither onExecute nor a second onFinish.
    list.Actions().Execute();
    Frames(1);
    list.Actions().Execute();
    EXPECT_EQ(c.executed, 1);
    RunOut(list);
    EXPECT_EQ(trace.Names(), (Strings{"s"}));
    EXPECT_EQ(c.finished, 1);
}

TEST_F(ActionsTest, OneForegroundListAtATime) {
    ListBuilder first(W(), "first");
    first.Script(trace, "first", 3);
    ListBuilder second(W(), "second");
    second.Script(trace, "second", 3);
    ListBuilder background(W(), "background");
    background.Script(trace, "background", 3);
    // The two foreground lists compete for the one slot; `background` keeps the default and is
    // started in the middle of it.
    first.Actions().runInBackground = false;
    second.Actions().runInBackground = false;
    Counts& c2 = Watch(second.Actions());

    first.Actions().Execute();
    EXPECT_TRUE(Actions::IS_BLOCKING_ACTION_RUNNING);
    second.Actions().Execute();
    background.Actions().Execute();
    EXPECT_EQ(c2.executed, 0) << "dropped while the first foreground list runs";
    EXPECT_TRUE(background.List().isExecuting) << "background lists are never blocked";

    RunOut(first);
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
    // The earlier request was dropped, not queued, so `second` has to be asked again. That is why
    // its name comes last in the trace.
    second.Actions().Execute();
    EXPECT_EQ(c2.executed, 1);
    RunOut(second);
    EXPECT_EQ(trace.Names(), (Strings{"first", "background", "second"}));
    EXPECT_EQ(c2.finished, 1);
}

TEST_F(ActionsTest, StopEndsTheWaitAtOnceCancelLetsItFinish) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "Stop" : "Cancel");
        trace.lines.clear();
        ListBuilder list(W());
        list.Record(trace, "a");
        auto& wait = list.Add<Tavrin::Core::ActionWait>();
        wait.waitTime = 1.0f;
        list.Record(trace, "b");
        Counts& c = Watch(list.Actions());
        list.Actions().Execute();
        // Ten of the 60 frames of the wait pass before it is interrupted.
        Frames(10);
        if (stop)
            list.Actions().Stop();
        else
            list.List().Cancel();
        // Cancel leaves the wait alone, so 60 - 10 = 50 frames remain. Stop also tells the current
        // action to end, and the list is idle one frame later.
        const int frames = RunOut(list);
        EXPECT_EQ(frames, stop ? 1 : 50);
        EXPECT_EQ(wait.forceStop, stop);
        EXPECT_EQ(trace.Names(), (Strings{"a"})) << "nothing after the current action";
        EXPECT_EQ(c.finished, 1);

        // The same list runs again without any reset by the test, so the cancel flag must have
        // been cleared. "b" now follows the second "a".
        list.Actions().Execute();
        RunOut(list);
        EXPECT_EQ(trace.Names(), (Strings{"a", "a", "b"})) << "a cancel does not survive into the next run";
    }
}

TEST_F(ActionsTest, StopAndCancelOnAnIdleListDoNothing) {
    ListBuilder list(W());
    auto& s = list.Script(trace, "s", 1);
    // No run is there to be stopped. If the flag were set here, it could cut short the next run,
    // and calling Stop on an action that is not running would count in `stopCalls`.
    list.List().Stop();
    list.List().Cancel();
    EXPECT_FALSE(list.List().cancelExecution);
    EXPECT_EQ(s.stopCalls, 0);
}

TEST_F(ActionsTest, EmptyEntriesAreSkippedWithoutCost) {
    ListBuilder list(W());
    list.Empty();
    auto& gone = list.Record(trace, "destroyed");
    list.Empty();
    // Destroys the action component, not the list object. Its entry stays in the array and, once
    // the frame has ended, refers to nothing, just like the two entries made by Empty.
    W().Destroy(gone);
    Frames(1);
    Counts& c = Watch(list.Actions());
    list.Actions().Execute();
    // With nothing to run the list finishes inside Execute, without using a frame, and still
    // reports completion.
    EXPECT_FALSE(list.List().isExecuting);
    EXPECT_EQ(c.finished, 1);
    EXPECT_TRUE(trace.lines.empty());

    ListBuilder mixed(W(), "mixed");
    mixed.Empty();
    mixed.Record(trace, "a");
    mixed.Empty();
    mixed.Record(trace, "b");
    mixed.Actions().Execute();
    EXPECT_EQ(trace.Names(), (Strings{"a", "b"}));
}

TEST_F(ActionsTest, ArrayIsReadAgainWhileTheRunGoesOn) {
    ListBuilder list(W());
    list.Script(trace, "s", 1);
    list.Actions().Execute();
    auto& late = list.Object().AddComponent<test::RecordAction>();
    late.trace = &trace;
    late.name = "late";
    // Appended while "s" is suspended. The array may reallocate here, so the run has to look up
    // entries and size afresh at each step; an iterator or a size taken at the start would miss
    // "late" or dangle.
    list.Array().emplace_back(&late);
    RunOut(list);
    EXPECT_EQ(trace.Names(), (Strings{"s", "late"}));
}

TEST_F(ActionsTest, DestroyedMidRunTheRunGoesOnAndTheObjectIsDestroyedOnce) {
    int destroyedReports = 0;
    W().Events().objectDestroyed.Add([&](eng::SceneObject&) { ++destroyedReports; });
    ListBuilder list(W());
    list.Script(trace, "s", 3);
    list.Record(trace, "after");
    list.Actions().destroyAfterFinishing = true;
    list.Actions().runInBackground = false;
    bool finished = false;
    // The flag belongs to the test, so it can be read after the Actions component is gone.
    list.Actions().onFinish.Add([&] { finished = true; });
    list.Actions().Execute();
    Frames(1);

    // Destroyed while "s" still waits, and with destroyAfterFinishing set. When the run ends it
    // must notice that the object is already gone, so that objectDestroyed is reported once and
    // not twice.
    W().Destroy(list.Object());
    Frames(1); // freed at the end of this frame
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING) << "a destroyed foreground list frees the rule";
    ListBuilder other(W(), "other");
    other.Actions().runInBackground = false;
    other.Record(trace, "other");
    other.Actions().Execute();
    // Steps a fixed number of frames because RunOut would read the list through the freed
    // component. Ten are plenty for what is left of the three-frame script.
    Frames(10);

    EXPECT_TRUE(finished) << "the run lives on the shared host";
    EXPECT_EQ(trace.Names(), (Strings{"s", "other"})) << "actions destroyed with the object count as empty";
    EXPECT_EQ(destroyedReports, 1);
}

TEST_F(ActionsTest, SelfDestroysWhenFinishedIfAsked) {
    ListBuilder list(W());
    list.Record(trace, "a");
    list.Actions().destroyAfterFinishing = true;
    list.Actions().Execute();
    // The object is marked as destroyed within Execute but freed at the end of the frame, so it
    // can still be asked here.
    EXPECT_TRUE(list.Object().IsDestroyed());
}

TEST_F(ActionsTest, RunsSurviveTheListObjectBeingSwitchedOff) {
    ListBuilder list(W());
    list.Script(trace, "s", 2);
    list.Record(trace, "after");
    list.Actions().Execute();
    // A routine hosted on this object would depend on the object being active. The run is hosted
    // by the CoroutinesManager instead, so "after" is still reached.
    list.Object().SetActive(false);
    RunOut(list);
    EXPECT_EQ(trace.Names(), (Strings{"s", "after"}));
    EXPECT_NE(Tavrin::Core::CoroutinesManager::Instance(), nullptr);
}

TEST_F(ActionsTest, ListIsMadeWhenMissing) {
    eng::SceneObject& o = W().CreateObject("o");
    auto& actions = o.AddComponent<Actions>();
    ASSERT_TRUE(actions.actionsList);
    EXPECT_EQ(&actions.actionsList->Object(), &o);
    // Removes just the list component; `o` and its Actions stay alive without a list.
    W().Destroy(*actions.actionsList);
    Frames(1);
    // Switched off first so that the next line is a real change to enabled, which is the moment
    // the missing list is made.
    actions.SetEnabled(false);
    actions.SetEnabled(true);
    EXPECT_TRUE(actions.actionsList) << "made again when enabled without one";
}

/// An action that throws at the chosen place: a std::exception ("boom"), or an int when `anyType`.
class ThrowAction : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class Where { Instant, MakingTheRoutine, RoutineStep };
    Where where = Where::Instant;
    bool anyType = false;

    // Returning false tells the list that the action is not done yet, so the list goes on to call
    // Execute. The two routine cases depend on this.
    bool InstantExecute(eng::SceneObject*, Tavrin::Core::ActionArray&, int) override {
        if (where == Where::Instant) Throw(anyType);
        return false;
    }
    // Contains no co_yield, so the first Throw happens while the list is still asking for a
    // routine. In the other case the routine exists and fails when it is stepped.
    eng::Routine Execute(eng::SceneObject*, Tavrin::Core::ActionArray&, int) override {
        if (where == Where::MakingTheRoutine) Throw(anyType);
        return YieldsThenThrows(anyType);
    }

private:
    // An int has no message to read, which is why the expected log line then says "unknown
    // exception".
    [[noreturn]] static void Throw(bool anyType) {
        if (anyType) throw 42;
        throw std::runtime_error("boom");
    }
    /// Its first value (0, "go on") must not count once a later step failed.
    static eng::Routine YieldsThenThrows(bool anyType) {
        co_yield 0;
        Throw(anyType);
    }
};

TEST_F(ActionsTest, AThrowingActionEndsItsRunAsAFinishedRun) {
    using Where = ThrowAction::Where;
    struct Case {
        const char* name;
        bool afterAWait; // a resumable action first, so the failure comes in a later step of the run
        Where where;
        bool anyType;
        const char* line;
    };
    const Case cases[] = {
        {"the first instant action", false, Where::Instant, false, "Exception in action of 'list': boom"},
        {"an instant action of any type", false, Where::Instant, true,
         "Exception in action of 'list': unknown exception"},
        {"an instant action in a later step", true, Where::Instant, false, "Exception in action of 'list': boom"},
        {"the making of its routine", true, Where::MakingTheRoutine, true,
         "Exception in action of 'list': unknown exception"},
        {"a later step of its routine", false, Where::RoutineStep, false, "Exception in routine of 'list': boom"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        trace.lines.clear();
        // A new capture for each case, so the count of exactly one error does not include lines
        // from earlier cases.
        eng::LogCapture log(W().GetLog());
        ListBuilder list(W());
        list.Actions().runInBackground = false;
        list.Record(trace, "before");
        // Puts a two-frame wait before the thrower, so that the exception is raised while frames
        // are being stepped and not inside the test's own Execute call.
        if (tc.afterAWait) list.Script(trace, "wait", 2);
        auto& thrower = list.Add<ThrowAction>();
        thrower.where = tc.where;
        thrower.anyType = tc.anyType;
        list.Record(trace, "after");
        Counts& c = Watch(list.Actions());

        list.Actions().Execute();
        RunOut(list);

        EXPECT_EQ(trace.Names(), tc.afterAWait ? (Strings{"before", "wait"}) : (Strings{"before"}));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, tc.line));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_FALSE(list.List().isExecuting);
        EXPECT_EQ(list.List().executingIndex, -1);
        EXPECT_EQ(c.finished, 1) << "the completion callback runs";
        EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING) << "other foreground lists may run";

        ListBuilder other(W(), "other");
        other.Actions().runInBackground = false;
        other.Record(trace, "other");
        other.Actions().Execute();
        EXPECT_EQ(trace.Names().back(), "other");
        // Fails again in the same way, so only the start is counted. RunOut then frees the
        // foreground slot for the next case.
        list.Actions().Execute();
        EXPECT_EQ(c.executed, 2) << "the list itself can run again";
        RunOut(list);
    }
}

TEST_F(ActionsTest, AThrowingListenerLeavesTheForegroundRuleFree) {
    // One listener throws a std::exception and the other an int, so both message forms are covered
    // along with both events.
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "onExecute" : "onFinish");
        eng::LogCapture log(W().GetLog());
        ListBuilder list(W());
        list.Actions().runInBackground = false;
        list.Record(trace, "a");
        if (atStart)
            list.Actions().onExecute.Add([](eng::SceneObject*) { throw std::runtime_error("boom"); });
        else
            list.Actions().onFinish.Add([] { throw 42; });
        list.Actions().Execute();
        EXPECT_FALSE(list.List().isExecuting);
        EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, atStart ? "Exception in onExecute of 'list': boom"
                                                               : "Exception in completion callback of 'list': "
                                                                 "unknown exception"));
    }
}

TEST_F(ActionsTest, ARunWhoseHostIsSwitchedOffEndsAsFinished) {
    ListBuilder list(W());
    list.Actions().runInBackground = false;
    list.Record(trace, "a");
    list.Script(trace, "wait", 2);
    list.Record(trace, "b");
    Counts& c = Watch(list.Actions());
    eng::LogCapture log(W().GetLog());
    // Switches off the shared routine host, not the list's own object. "a" is instant and needs no
    // host; the script does, so the run ends there.
    Tavrin::Core::CoroutinesManager::Instance()->Object().SetActive(false);
    list.Actions().Execute();
    // ScriptAction logs its name in Execute, so the absence of "wait" shows that its routine was
    // never even requested.
    EXPECT_EQ(trace.Names(), (Strings{"a"}));
    EXPECT_FALSE(list.List().isExecuting);
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
    EXPECT_EQ(c.finished, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "is inactive"));
}

} // namespace
