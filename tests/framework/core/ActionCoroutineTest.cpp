/*
 * Wraps a routine in an ActionCoroutine and follows its result from step to step. Construction
 * already runs the routine to its first yield; after that each frame resumes it once, and the last
 * value yielded stays readable.
 */
#include "framework/core/IActionsList.h"
#include "framework/core/RegisterCoreTypes.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using ActionCoroutine = Tavrin::Core::IActionsList::ActionCoroutine;
using Kind = eng::RoutineValue::Kind;

class ActionCoroutineTest : public test::WorldFixture {
protected:
    ActionCoroutineTest() { Tavrin::RegisterCoreTypes(); }
};

eng::Routine ThreeThenSeven() {
    co_yield 3;
    co_yield 7;
}

eng::Routine EndsAtOnce() {
    co_return;
}

TEST_F(ActionCoroutineTest, ResultIsTheTargetsLastValueFromItsFirstStepOn) {
    const ActionCoroutine wrapper(ThreeThenSeven(), nullptr);
    EXPECT_TRUE(wrapper.target().Running()) << "started at once";
    EXPECT_EQ(wrapper.target(), wrapper.Handle());
    EXPECT_EQ(wrapper.result(), (eng::RoutineValue{Kind::Int, 3})) << "the first step ran inside the construction";
    Frames(1);
    EXPECT_EQ(wrapper.result(), (eng::RoutineValue{Kind::Int, 7}));
    Frames(1);
    // The second frame resumes the routine after its last yield, where it ends without a new
    // value.
    EXPECT_FALSE(wrapper.target().Running());
    EXPECT_EQ(wrapper.result(), (eng::RoutineValue{Kind::Int, 7})) << "kept after the end";
}

TEST_F(ActionCoroutineTest, NoValueProducedIsNone) {
    // A wrapper built from nothing has an empty handle, and its result can still be read.
    EXPECT_EQ(ActionCoroutine().result().kind, Kind::Nothing);
    EXPECT_TRUE(ActionCoroutine().target().Empty());
    const ActionCoroutine ended(EndsAtOnce(), nullptr);
    EXPECT_FALSE(ended.target().Running());
    EXPECT_EQ(ended.result().kind, Kind::Nothing);
}

} // namespace
