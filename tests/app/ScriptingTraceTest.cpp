// Level scripting seen from outside: a start trigger raises "enemy-shot" twice; a trigger listening for it runs a
// list of actions and a Conditions whose first clause that holds changes with a pattern condition.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScriptingTraceTest : public test::SniperRun {
protected:
    ScriptingTraceTest() : SniperRun("scripting-trace") {}
};

TEST_F(ScriptingTraceTest, AnEventTriggerRunsItsActionsAndTheFirstClauseThatHolds) {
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
    int at = 0;
    for (const Json& step : steps) {
        const int found = Find(lines, step, at);
        ASSERT_GE(found, at) << "missing, or out of order: " << step.dump();
        at = found + 1;
    }
    for (const char* never : {"clause never", "no clause held"})
        EXPECT_EQ(Find(lines, {{"kind", "log"}, {"text", never}}), -1) << never;
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "error"}}), -1);
}

} // namespace
