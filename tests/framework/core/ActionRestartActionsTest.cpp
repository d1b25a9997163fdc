// The restart action: its list goes on from action 0 one frame after it ran, for as long as it is reached, until
// the list is cancelled or stopped.
#include "framework/core/ActionRestartActions.h"
#include "framework/core/ActionWait.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/TypeRegistry.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::ActionRestartActions;
using test::ListBuilder;
using Frames_ = std::vector<std::uint64_t>;

class ActionRestartActionsTest : public test::WorldFixture {
protected:
    // The restart action is registered here by itself, in addition to the core types.
    ActionRestartActionsTest() {
        Tavrin::RegisterCoreTypes();
        eng::TypeRegistry::Instance().Register<ActionRestartActions, Tavrin::Core::IAction>("ActionRestartActions",
                                                                                            "Tavrin.Core");
    }
    /// Frames in which `name` ran, relative to `start`.
    Frames_ FramesOf(const std::string& name, std::uint64_t start) const {
        // Frames count from start, so 0 means the action ran inside the call to Execute, before
        // any frame had passed.
        Frames_ out;
        for (const auto& l : trace.lines)
            if (l.name == name) out.push_back(l.frame - start);
        return out;
    }
    std::uint64_t Now() const { return world->GetTime().frameCount; }

    test::Trace trace;
};

TEST_F(ActionRestartActionsTest, TheListGoesOnFromTheStartOneFrameLater) {
    ListBuilder list(W());
    list.Record(trace, "a");
    list.Add<ActionRestartActions>();
    list.Record(trace, "never");
    int finished = 0;
    list.Actions().onFinish.Add([&finished] { ++finished; });
    const std::uint64_t start = Now();

    list.Actions().Execute();
    Frames(3);
    // One run in the call to Execute, then one in each of the three frames.
    EXPECT_EQ(FramesOf("a", start), (Frames_{0, 1, 2, 3})) << "the restart itself costs one frame";
    EXPECT_TRUE(FramesOf("never", start).empty());
    // Indices count from 0: between frames the list rests on the restart in slot 1, and slot 2 is
    // never reached.
    EXPECT_EQ(list.List().executingIndex, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(ActionRestartActionsTest, CancelAndStopEndTheLoopOnceTheRestartHasRun) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "Cancel");
        // The trace belongs to the fixture and would otherwise carry the first round's lines into
        // the second.
        trace.lines.clear();
        ListBuilder list(W(), stop ? "stopped" : "cancelled");
        list.Record(trace, "a");
        list.Add<ActionRestartActions>();
        int finished = 0;
        list.Actions().onFinish.Add([&finished] { ++finished; });
        list.Actions().Execute();
        Frames(2);
        if (stop)
            list.Actions().Stop();
        else
            list.List().Cancel();
        // Ending takes one more frame: the restart waiting in the list resumes, and the list
        // finishes without going back to action 0.
        Frames(1);
        EXPECT_FALSE(list.List().isExecuting);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(trace.lines.size(), 3u) << "a ran in the call and after each of the two restarts";
        Frames(3);
        EXPECT_EQ(trace.lines.size(), 3u);
    }
}

TEST_F(ActionRestartActionsTest, AListWaitingASecondThenRestartingRunsItsFirstActionEverySecond) {
    ListBuilder list(W());
    list.Record(trace, "a");
    list.Add<Tavrin::Core::ActionWait>().waitTime = 1.0f;
    list.Add<ActionRestartActions>();
    const std::uint64_t start = Now();
    list.Actions().Execute();
    Frames(200);
    // 60 frames of waiting, in whose last one the wait ends, then the restart's frame.
    EXPECT_EQ(FramesOf("a", start), (Frames_{0, 61, 122, 183}));

    // Frame 200 lies in the wait that began at 183 and ends at 243. The 100 frames below reach
    // 300, past 244, where the next run of a would have been.
    list.List().Cancel();
    Frames(100);
    EXPECT_EQ(FramesOf("a", start).size(), 4u) << "cancelled during a wait: it ends with the wait";
    EXPECT_FALSE(list.List().isExecuting);
}

TEST_F(ActionRestartActionsTest, ALoneRestartLoopsAFrameAtATime) {
    ListBuilder list(W());
    // An empty slot takes index 0, which puts the restart at index 1. The loop has to pass over
    // the empty slot each time round.
    list.Empty();
    list.Add<ActionRestartActions>();
    list.Actions().Execute();
    Frames(5);
    // If the restart went back within the same frame, nothing in this list would ever wait and
    // Execute would not return.
    EXPECT_TRUE(list.List().isExecuting) << "never ends by itself, and never spins within one frame";
    EXPECT_EQ(list.List().executingIndex, 1);
}

} // namespace
