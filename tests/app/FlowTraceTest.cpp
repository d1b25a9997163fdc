// Flow control seen from outside: a list starts a looping list beside itself, waits for another list, slows time
// through the default time-scale layer and cancels the loop, all in the headless trace of the Flow scene.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FlowTraceTest : public test::SniperRun {
protected:
    FlowTraceTest() : SniperRun("flow-trace") {}

    static int FrameOf(const Json& line) { return line["frame"].get<int>(); }
};

// Plays the scene without input, then checks the trace three times over: the order of the
// milestones, the frames around the wait, and the spacing of the loop's log lines.
TEST_F(FlowTraceTest, AListWaitsForAnotherSlowsTimeAndCancelsALoopThatRestartsItself) {
    const auto lines = Play("Flow", 120, "", "", true);
    ASSERT_EQ(exitCode, 0);

    // The place of a step here is its index in `at`, so adding or removing one shifts the at[0]
    // and at[3] to at[6] used below.
    const std::vector<Json> steps = {
        {{"kind", "log"}, {"text", "main: start the loop"}},
        {{"kind", "log"}, {"text", "main: wait for the inner list"}},
        {{"kind", "log"}, {"text", "inner: start"}},
        {{"kind", "log"}, {"text", "inner: end"}},
        {{"kind", "log"}, {"text", "main: the inner list finished"}},
        {{"kind", "timescale"}, {"value", 0.5}},
        {{"kind", "log"}, {"text", "main: cancelled the loop"}},
        {{"kind", "timescale"}, {"value", 1}},
        {{"kind", "event"}, {"name", "flow-done"}, {"invoker", "Main"}},
    };
    std::vector<int> at;
    // Each search begins one line after the last hit: other lines may stand between two steps, but
    // the steps cannot swap places.
    int from = 0;
    for (const Json& step : steps) {
        const int found = Find(lines, step, from);
        ASSERT_GE(found, from) << "missing, or out of order: " << step.dump();
        at.push_back(found);
        from = found + 1;
    }
    const int innerEnd = FrameOf(lines[static_cast<std::size_t>(at[3])]);
    const int mainGoesOn = FrameOf(lines[static_cast<std::size_t>(at[4])]);
    EXPECT_GT(mainGoesOn, innerEnd) << "the waiting list went on only after the inner one ended";
    // The waiting list gets one or two frames to notice the end.
    EXPECT_LE(mainGoesOn, innerEnd + 2);

    const int slowed = FrameOf(lines[static_cast<std::size_t>(at[5])]);
    const int cancelled = FrameOf(lines[static_cast<std::size_t>(at[6])]);
    std::vector<int> loops;
    for (const Json& line : lines)
        if (line["kind"] == "log" && line["text"] == "loop") loops.push_back(FrameOf(line));
    ASSERT_GE(loops.size(), 6u) << "the loop restarted itself";
    EXPECT_EQ(loops[0], FrameOf(lines[static_cast<std::size_t>(at[0])])) << "started inside the main list's step";
    for (std::size_t i = 1; i < loops.size(); ++i) {
        SCOPED_TRACE("loop " + std::to_string(i));
        // A 0.1 s wait is 6 frames at scale 1 and 12 at 0.5; the restart costs one more.
        if (loops[i] < slowed) {
            EXPECT_EQ(loops[i] - loops[i - 1], 7);
        } else if (loops[i - 1] >= slowed) {
            // Both turns lie at or after the slowdown here. A gap that begins before it and ends
            // after it is checked by neither branch, because its wait ran partly at each speed.
            EXPECT_EQ(loops[i] - loops[i - 1], 13);
        }
    }
    EXPECT_LT(loops.back(), cancelled) << "nothing of the loop after the cancel";
    // The next turn would be due 13 frames after the last one. With a last turn at frame 70, the
    // cancel has to fall between 71 and 82; at 83 or later a turn would be missing.
    EXPECT_GT(loops.back() + 13, cancelled) << "the loop ran until it was cancelled";

    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "warning"}}), -1);
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "error"}}), -1);
}

} // namespace
