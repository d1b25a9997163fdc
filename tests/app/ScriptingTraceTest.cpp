// Level scripting seen from outside: a start trigger raises "enemy-shot" twice; a trigger listening for it runs a
// list of actions and a Conditions whose first clause that holds changes with a pattern condition.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScriptingTraceTest : public test::SniperRun {
protected:
    ScriptingTraceTest() : SniperRun("scripting-trace") {}
};

TEST_F(ScriptingTraceTest, AnEventTriggerRunsItsActionsAndTheFirstClauseThatHolds) {
    // The input script is empty, so the scene's own start trigger has to set everything off. Logs
    // are kept because the reactions are looked for as log lines.
    const auto lines = Play("Scripting", 30, "", "", true);
    ASSERT_EQ(exitCode, 0);
    const std::vector<Json> steps = {
        {{"kind", "event"}, {"name", "enemy-shot"}, {"invoker", "Start"}},
        {{"kind", "log"}, {"text", "the reaction ran"}},
        {{"kind", "event"}, {"name", "enemy-shot-but-continue"}, {"invoker", "Start"}},
        {{"kind", "log"}, {"text", "clause first that holds"}},
        {{"kind", "event"}, {"name", "enemy-shot"}, {"invoker", "Start"}},
        {{"kind", "log"}, {"text", "the reaction ran"}},
        {{"kind", "event"}, {"name", "enemy-shot-but-continue"}},
        {{"kind", "log"}, {"text", "clause holds too"}}, // the pattern answers false the second time
    };
    // `at` moves past each match, so repeated entries must match separate lines: the second "the
    // reaction ran" cannot be met by the line that met the first.
    int at = 0;
    for (const Json& step : steps) {
        const int found = Find(lines, step, at);
        ASSERT_GE(found, at) << "missing, or out of order: " << step.dump();
        at = found + 1;
    }
    // These texts may not appear anywhere in the run, so the search starts again from the first
    // line instead of from `at`.
    for (const char* never : {"clause never", "no clause held"})
        EXPECT_EQ(Find(lines, {{"kind", "log"}, {"text", never}}), -1) << never;
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "error"}}), -1);
}

TEST_F(ScriptingTraceTest, AKeyLineAndAClickOverTheTargetsColliderFireTheirTriggers) {
    // Three gestures: K goes down and up, a click lands on the target at (640, 360), and another
    // lands beside it at (20, 20). No two input lines share a frame, so the frame of a log line
    // tells which of them caused it.
    const std::string script = "{\"frame\":5,\"key\":\"K\",\"state\":\"down\"}\n"
                               "{\"frame\":6,\"key\":\"K\",\"state\":\"up\"}\n"
                               "{\"frame\":8,\"pointer\":\"down\",\"x\":640,\"y\":360}\n"
                               "{\"frame\":9,\"pointer\":\"up\",\"x\":640,\"y\":360}\n"
                               "{\"frame\":11,\"pointer\":\"down\",\"x\":20,\"y\":20}\n"
                               "{\"frame\":12,\"pointer\":\"up\",\"x\":20,\"y\":20}\n";
    const auto lines = Play("Scripting", 20, script, "", true);
    ASSERT_EQ(exitCode, 0);
    const int key = Find(lines, {{"kind", "log"}, {"text", "pressed K"}});
    ASSERT_GE(key, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(key)]["frame"], 5);
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"text", "pressed K"}}, key + 1), -1) << "once: the key went down once";
    const int click = Find(lines, {{"kind", "log"}, {"text", "clicked the target"}});
    ASSERT_GE(click, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(click)]["frame"], 9) << "on the up over the collider";
    // Searching from click + 1 takes in the second click, whose up comes at frame 12, well within
    // the 20 frames played.
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"text", "clicked the target"}}, click + 1), -1)
        << "a click beside the target fires nothing";
}

} // namespace
