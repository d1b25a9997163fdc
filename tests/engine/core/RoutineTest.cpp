/*
 * Checks coroutine routines and the scheduler that steps them. Start runs a routine's first step
 * at once, and each later step runs in a pass of Tick, depending on what was yielded: the next
 * frame, a wait, a condition, another routine or a handle. The fixture drives a fake clock frame
 * by frame, and small coroutines leave marks in strings and counters so that tests can see the
 * exact order of steps. Stopping, failing, nesting, ownership and memory use are covered as well,
 * along with stepping a routine by hand without a scheduler.
 */
#include "engine/core/Routine.h"
#include "engine/core/FramePool.h"
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Routine;
using eng::RoutineHandle;
using eng::RoutineValue;
using eng::YieldValue;

// A host groups routines so they can be stopped together, and its name appears in the log when one
// of them fails.
struct NamedHost : eng::IRoutineHost {
    explicit NamedHost(std::string n = "host") : name(std::move(n)) {}
    std::string RoutineHostName() const override { return name; }
    std::string name;
};

/// Sets a flag when destroyed: tells when a coroutine frame (holding it as a local) goes away.
struct DestroyFlag {
    bool* destroyed;
    ~DestroyFlag() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    /// One frame: advances the clocks and the frame count, then runs the scheduler's pass.
    void StepFrame(double dt = 1.0 / 60.0) {
        // The clocks and the frame count have to move before the pass, because waits compare
        // against them. Game time follows timeScale and real time does not.
        time.unscaledDeltaTime = static_cast<float>(dt);
        time.deltaTime = static_cast<float>(dt * time.timeScale);
        time.time += dt * time.timeScale;
        time.realTime += dt;
        // Without a new frame number, a further Tick counts as the same frame and steps nothing.
        ++time.frameCount;
        scheduler.Tick();
    }
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i)
            StepFrame();
    }

    eng::Time time;
    eng::Log log;
    eng::LogCapture capture{log};
    // Declared last so that it is destroyed first, while the log and the clock it was given still
    // exist.
    eng::RoutineScheduler scheduler{log, time};
};

// Counts its steps and never ends by itself, so whoever starts it has to stop it before the
// counter goes out of scope. Yielding an int waits one frame, just like Next.
Routine Loop(int* steps, bool yieldInt) {
    for (;;) {
        ++*steps;
        if (yieldInt) {
            co_yield 7;
        } else {
            co_yield eng::Next;
        }
    }
}

/// Appends `name` to the trace after `frames` frames.
Routine Frames(std::string* trace, std::string name, int frames) {
    for (int i = 0; i < frames; ++i)
        co_yield eng::Next;
    *trace += name;
}

Routine WaitThen(YieldValue wait, bool* done) {
    co_yield wait;
    *done = true;
}

// Throws in the given step, counting from 1: Throws(1) fails inside Start, and Throws(3) in the
// second frame after it.
Routine Throws(int atStep) {
    for (int i = 1; i < atStep; ++i)
        co_yield eng::Next;
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrame) {
    for (bool yieldInt : {false, true}) {
        int steps = 0;
        RoutineHandle handle = scheduler.Start(Loop(&steps, yieldInt));
        EXPECT_EQ(steps, 1);
        scheduler.Tick(); // a second pass in the same frame steps nothing
        EXPECT_EQ(steps, 1);
        StepFrames(3);
        EXPECT_EQ(steps, 4);
        EXPECT_TRUE(handle.Running());
        // The routine writes to a counter local to this loop body, so it must not outlive the
        // iteration.
        handle.Stop();
    }
}

TEST_F(RoutineTest, WaitsLastTheirFramesAndNeverEndInTheFrameTheyStart) {
    struct Case {
        const char* name;
        bool real;
        double seconds;
        float timeScale;
        int frames;
    };
    // Frames last 1/60 s. One second at half speed therefore takes 120 frames, and three real
    // seconds take 180 whatever the scale. Zero and negative waits still cost one frame.
    const Case cases[] = {
        {"0 s", false, 0.0, 1.0f, 1},
        {"negative", false, -1.0, 1.0f, 1},
        {"1 s at 1/60", false, 1.0, 1.0f, 60},
        {"1 s at half speed", false, 1.0, 0.5f, 120},
        {"3 s real at 0.2", true, 3.0, 0.2f, 180},
        {"0 s real", true, 0.0, 0.2f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        time.timeScale = c.timeScale;
        StepFrames(7); // not at time 0
        bool done = false;
        YieldValue wait =
            c.real ? YieldValue(eng::WaitRealSeconds{c.seconds}) : YieldValue(eng::WaitSeconds{c.seconds});
        RoutineHandle handle = scheduler.Start(WaitThen(std::move(wait), &done));
        int frames = 0;
        // The cap turns a wait that never ends into a failed check instead of a hang.
        while (!done && frames < 1000) {
            StepFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_FALSE(handle.Running());
    }
}

// The phase shows how far the routine got, and the call counter how often its condition was
// tested.
Routine UntilThen(bool* flag, int* calls, int* phase) {
    *phase = 1;
    co_yield eng::WaitUntil{[flag, calls] {
        ++*calls;
        return *flag;
    }};
    *phase = 2;
    co_yield eng::Next;
    *phase = 3;
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenItHoldsElseResumesInThePassWhereItDoes) {
    bool flag = true;
    int calls = 0;
    int phase = 0;
    RoutineHandle already = scheduler.Start(UntilThen(&flag, &calls, &phase));
    EXPECT_EQ(phase, 2) << "no suspension when the condition already holds";
    EXPECT_EQ(calls, 1);
    // Stopped before the counters are reused, since it would otherwise go on writing to the same
    // phase.
    already.Stop();

    flag = false;
    calls = 0;
    RoutineHandle later = scheduler.Start(UntilThen(&flag, &calls, &phase));
    EXPECT_EQ(phase, 1);
    scheduler.Tick(); // same frame: not tested again
    StepFrames(3);
    EXPECT_EQ(phase, 1);
    EXPECT_EQ(calls, 4) << "once when yielded, then once per frame";
    flag = true;
    StepFrame();
    EXPECT_EQ(phase, 2);
    StepFrame();
    EXPECT_EQ(phase, 3);
    EXPECT_FALSE(later.Running());
}

/// Waits on a predicate that owns a share of `owner`, yielded directly and passed on through a driver.
Routine OwnedPredicate(std::shared_ptr<int> owner, long* useCountWhileWaiting) {
    auto ready = [owner] { return *owner > 1; };
    co_yield eng::WaitUntil{ready};
    *useCountWhileWaiting = owner.use_count();
}

// Passes another routine's values on as its own. TakeCurrent moves the value out, so a predicate
// changes hands without an extra copy.
Routine Driver(Routine inner) {
    while (inner.Step())
        co_yield inner.TakeCurrent();
}

TEST_F(RoutineTest, WaitUntilOwnsItsPredicateExactlyOnce) {
    // Guards against g++ 12 destroying bit-copied temporaries of a co_yield operand twice.
    for (bool driven : {false, true}) {
        auto owner = std::make_shared<int>(1);
        long whileWaiting = 0;
        Routine routine = OwnedPredicate(owner, &whileWaiting);
        RoutineHandle handle = scheduler.Start(driven ? Driver(std::move(routine)) : std::move(routine));
        // The count is the same with and without the driver, which shows that passing the
        // predicate on leaves no second copy behind.
        EXPECT_EQ(owner.use_count(), 4) << "ours, the parameter, the lambda, the waiting predicate";
        StepFrame();
        *owner = 2;
        StepFrame();
        // The routine took this reading right after its wait ended, while the waiting predicate
        // was still alive.
        EXPECT_EQ(whileWaiting, 4);
        EXPECT_FALSE(handle.Running());
        // Only the test's own share is left. A missed destruction would leave more, and a double
        // one would release the shared value too early.
        EXPECT_EQ(owner.use_count(), 1);
    }
}

// Six pointers of 8 bytes each make the 48 bytes.
static_assert(
    eng::SmallFunction<bool()>::FitsInline<decltype([a = std::array<void*, 6>{}] { return a[0] == nullptr; })>(),
    "a 48-byte capture stays inline");

// Ends in its first step. The co_return is what makes this function a coroutine.
Routine Quick(std::string* trace) {
    *trace += "q";
    co_return;
}

// Marks its three steps, with one frame between the first two and half a second before the last.
// The flag tells when its frame is destroyed.
Routine Slow(std::string* trace, bool* destroyed) {
    DestroyFlag flag{destroyed};
    *trace += "1";
    co_yield eng::Next;
    *trace += "2";
    co_yield eng::WaitSeconds{0.5};
    *trace += "3";
}

// Runs a nested routine between its own marks "a" and "b". Ownership of the nested routine moves
// into the yield, so it ends together with the outer one.
Routine Outer(std::string* trace, bool slow, bool* innerDestroyed) {
    *trace += "a";
    Routine inner = slow ? Slow(trace, innerDestroyed) : Quick(trace);
    co_yield std::move(inner);
    *trace += "b";
    co_yield eng::Next;
    *trace += "c";
}

TEST_F(RoutineTest, NestedRoutineRunsInPlaceAndItsValuesPaceTheOuter) {
    std::string trace;
    bool destroyed = false;
    RoutineHandle quick = scheduler.Start(Outer(&trace, false, &destroyed));
    EXPECT_EQ(trace, "aqb") << "a nested routine that ends in its first step costs no frame";
    quick.Stop();

    trace.clear();
    RoutineHandle handle = scheduler.Start(Outer(&trace, true, &destroyed));
    EXPECT_EQ(trace, "a1");
    StepFrame();
    EXPECT_EQ(trace, "a12");
    // The half-second wait began in the previous frame and takes 30 frames, so after 29 more
    // nothing has moved.
    StepFrames(29);
    EXPECT_EQ(trace, "a12") << "the nested 0.5 s wait paces the outer";
    StepFrame();
    EXPECT_EQ(trace, "a123b") << "the outer resumes in the pass where the nested one ends";
    EXPECT_TRUE(destroyed);
    StepFrame();
    EXPECT_EQ(trace, "a123bc");
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, StoppingTheOuterStopsTheNested) {
    std::string trace;
    bool destroyed = false;
    RoutineHandle handle = scheduler.Start(Outer(&trace, true, &destroyed));
    handle.Stop();
    // The nested frame is destroyed along with the outer one, inside Stop and without another
    // pass.
    EXPECT_TRUE(destroyed);
    StepFrames(40);
    EXPECT_EQ(trace, "a1");
}

Routine AwaitHandle(std::string* trace, RoutineHandle target) {
    co_yield target;
    *trace += "w";
}

// Started after the others, it marks the moment when later routines get their turn within a pass.
Routine Ticks(std::string* trace) {
    for (;;) {
        *trace += "x";
        co_yield eng::Next;
    }
}

TEST_F(RoutineTest, WaiterOfAHandleResumesRightAfterItsTargetEnds) {
    std::string trace;
    RoutineHandle target = scheduler.Start(Frames(&trace, "T", 2));
    RoutineHandle waiter = scheduler.Start(AwaitHandle(&trace, target));
    RoutineHandle ticks = scheduler.Start(Ticks(&trace));
    // Drops the "x" that the ticking routine wrote during Start.
    trace.clear();
    StepFrame();
    EXPECT_EQ(trace, "x");
    StepFrame();
    // The first "x" is from the first frame. In the second frame the target ends with "T", its
    // waiter follows with "w", and only then does the ticking routine run.
    EXPECT_EQ(trace, "xTwx") << "the waiter runs right after the target, before later routines";
    EXPECT_FALSE(waiter.Running());
    ticks.Stop();
}

// Starts its target from inside its own first step and hands the handle out through the pointer.
// The target is thus started while the waiter's Start is still running.
Routine StartsWaiterFirst(eng::RoutineScheduler* scheduler, std::string* trace, RoutineHandle* target) {
    *target = scheduler->Start(Frames(trace, "T", 2));
    co_yield *target;
    *trace += "w";
}

TEST_F(RoutineTest, WaiterEarlierInOrderAlsoResumesInTheTargetsPass) {
    std::string trace;
    RoutineHandle target;
    RoutineHandle waiter = scheduler.Start(StartsWaiterFirst(&scheduler, &trace, &target));
    RoutineHandle ticks = scheduler.Start(Ticks(&trace));
    trace.clear();
    StepFrames(2);
    // The trace is the same as when the target was started first, so the order of starting does
    // not delay the waiter by a frame.
    EXPECT_EQ(trace, "xTwx");
    ticks.Stop();
}

TEST_F(RoutineTest, WaiterOfAnEndedStoppedOrFailedTarget) {
    std::string trace;
    // Zero frames means the routine ends inside Start, so the handle is already finished when it
    // is waited on.
    RoutineHandle ended = scheduler.Start(Frames(&trace, "", 0));
    scheduler.Start(AwaitHandle(&trace, ended));
    EXPECT_EQ(trace, "w") << "an ended target: no suspension";
    scheduler.Start(AwaitHandle(&trace, RoutineHandle()));
    EXPECT_EQ(trace, "ww") << "an empty handle counts as ended";

    trace.clear();
    RoutineHandle stopped = scheduler.Start(Frames(&trace, "T", 100));
    scheduler.Start(AwaitHandle(&trace, stopped));
    stopped.Stop(); // outside the pass, from an update say
    EXPECT_EQ(trace, "");
    StepFrame();
    EXPECT_EQ(trace, "w") << "resumes in the next pass";

    trace.clear();
    RoutineHandle failing = scheduler.Start(Throws(2));
    RoutineHandle waiter = scheduler.Start(AwaitHandle(&trace, failing));
    StepFrame();
    // A target that fails releases its waiter just as one that ends normally.
    EXPECT_EQ(trace, "w");
    EXPECT_EQ(scheduler.RunningCount(), 0u);

    trace.clear();
    RoutineHandle target = scheduler.Start(Frames(&trace, "T", 2));
    RoutineHandle stoppedWaiter = scheduler.Start(AwaitHandle(&trace, target));
    RoutineHandle otherWaiter = scheduler.Start(AwaitHandle(&trace, target));
    // One of two waiters leaves early. Only a single "w" may follow, and the remaining waiter must
    // not be lost.
    stoppedWaiter.Stop();
    StepFrames(2);
    EXPECT_EQ(trace, "Tw") << "a stopped waiter leaves the waiter list";
}

TEST_F(RoutineTest, WaiterOfAnotherSchedulersRoutineResumesOnceItEnds) {
    eng::RoutineScheduler other(log, time);
    std::string trace;
    RoutineHandle target = other.Start(Frames(&trace, "T", 100));
    RoutineHandle waiter = scheduler.Start(AwaitHandle(&trace, target));
    // StepFrame ticks only the fixture's scheduler, so the target in the other one does not
    // advance and can end only through Stop.
    StepFrame();
    EXPECT_EQ(trace, "");
    target.Stop();
    StepFrame();
    EXPECT_EQ(trace, "w");
    EXPECT_FALSE(waiter.Running());
}

// Yields one value of each recorded kind in turn: none, an int, a wait and a negative int.
Routine Values() {
    co_yield eng::Next;
    co_yield 42;
    co_yield eng::WaitSeconds{0};
    co_yield -3;
}

Routine EndsAtOnce() {
    co_return;
}

TEST_F(RoutineTest, LastValueKeepsEachKindAndOutlivesTheRoutine) {
    using K = RoutineValue::Kind;
    // An empty handle reads as Nothing, as does a routine that ended without yielding. None, by
    // contrast, means that the last yield carried no value.
    EXPECT_EQ(RoutineHandle().LastValue(), (RoutineValue{K::Nothing, 0}));
    RoutineHandle nothing = scheduler.Start(EndsAtOnce());
    EXPECT_EQ(nothing.LastValue(), (RoutineValue{K::Nothing, 0}));

    RoutineHandle copy;
    {
        RoutineHandle handle = scheduler.Start(Values());
        copy = handle;
        EXPECT_EQ(handle.LastValue(), (RoutineValue{K::None, 0}));
        StepFrame();
        EXPECT_EQ(handle.LastValue(), (RoutineValue{K::Int, 42}));
        StepFrame();
        // Waits are recorded as Other, with the number set to zero and the length of the wait not
        // kept.
        EXPECT_EQ(handle.LastValue(), (RoutineValue{K::Other, 0}));
        StepFrame();
        EXPECT_EQ(handle.LastValue(), (RoutineValue{K::Int, -3}));
        StepFrame();
        EXPECT_FALSE(handle.Running());
    }
    EXPECT_EQ(copy.LastValue(), (RoutineValue{K::Int, -3})) << "read through the last handle left";

    bool flag = true;
    int calls = 0;
    int phase = 0;
    RoutineHandle immediate = scheduler.Start(UntilThen(&flag, &calls, &phase));
    // The condition held at once, so the value seen is the one from the later yield of Next.
    EXPECT_EQ(immediate.LastValue(), (RoutineValue{K::None, 0}));
    StepFrame();
    EXPECT_EQ(immediate.LastValue(), (RoutineValue{K::None, 0})) << "the value stays after the end";
}

TEST_F(RoutineTest, StopByHandleRunsNoFurtherStep) {
    bool destroyed = false;
    std::string trace;
    RoutineHandle handle = scheduler.Start(Slow(&trace, &destroyed));
    RoutineHandle copy = handle;
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    handle.Stop();
    EXPECT_TRUE(destroyed) << "stopped outside a step: the frame goes at once";
    EXPECT_FALSE(copy.Running());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    StepFrames(3);
    EXPECT_EQ(trace, "1");
    handle.Stop();          // ended
    RoutineHandle().Stop(); // empty
    // Handles are equal when they refer to the same routine, even after it has ended.
    EXPECT_TRUE(handle == copy);
    EXPECT_FALSE(handle == RoutineHandle());
}

// Stops itself twice within one step, then notes whether its frame was destroyed under it. The
// first yield is needed because the handle it reads is assigned only after Start returns.
Routine StopsItself(const RoutineHandle* self, bool* destroyed, bool* destroyedDuringStep, int* steps) {
    DestroyFlag flag{destroyed};
    co_yield eng::Next;
    ++*steps;
    self->Stop();
    self->Stop();
    *destroyedDuringStep = *destroyed;
    // The stop takes effect at this yield, so the line after it never runs.
    co_yield eng::Next;
    ++*steps;
}

TEST_F(RoutineTest, StopFromInsideItsOwnStepFinishesTheStepFirst) {
    RoutineHandle self;
    bool destroyed = false;
    // Starts as true so that the check below passes only if the routine really wrote false.
    bool destroyedDuringStep = true;
    int steps = 0;
    self = scheduler.Start(StopsItself(&self, &destroyed, &destroyedDuringStep, &steps));
    StepFrame();
    EXPECT_FALSE(destroyedDuringStep);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(self.Running());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    StepFrames(2);
    EXPECT_EQ(steps, 1);
}

// Stops all routines of its host, itself included, and counts whether the rest of its step still
// runs.
Routine StopsItsHost(eng::RoutineScheduler* scheduler, const eng::IRoutineHost* host, int* steps) {
    co_yield eng::Next;
    scheduler->StopHost(host);
    ++*steps;
    co_yield eng::Next;
    ++*steps;
}

TEST_F(RoutineTest, StopHostStopsOnlyThatHostsRoutines) {
    constexpr int HOSTS = 64;
    constexpr int PER_HOST = 3;
    // Hosts and counters get their full size up front, because the routines keep pointers into
    // both vectors.
    std::vector<NamedHost> hosts(HOSTS);
    std::vector<int> steps(HOSTS * PER_HOST, 0);
    std::vector<RoutineHandle> handles;
    for (int h = 0; h < HOSTS; ++h) {
        for (int r = 0; r < PER_HOST; ++r)
            handles.push_back(scheduler.Start(Loop(&steps[h * PER_HOST + r], false), &hosts[h]));
    }
    int worldSteps = 0;
    RoutineHandle world = scheduler.Start(Loop(&worldSteps, false));
    for (int h = 1; h < HOSTS; h += 2)
        scheduler.StopHost(&hosts[h]);
    scheduler.StopHost(&hosts[1]); // nothing left: a no-op
    // 32 hosts with 3 routines each, plus the one without a host, make 97.
    EXPECT_EQ(scheduler.RunningCount(), static_cast<std::size_t>(HOSTS / 2 * PER_HOST + 1));
    StepFrame();
    // Routines of even hosts have run their first step and one frame, which makes 2. Those of the
    // stopped odd hosts stay at 1.
    for (int i = 0; i < HOSTS * PER_HOST; ++i)
        EXPECT_EQ(steps[i], (i / PER_HOST) % 2 == 0 ? 2 : 1) << "routine " << i;

    // After the pass compacted the stopped ones away, handles still find their routines.
    handles[PER_HOST * 2 + 1].Stop();
    StepFrame();
    EXPECT_EQ(steps[PER_HOST * 2 + 1], 2);
    EXPECT_EQ(steps[PER_HOST * 2 + 2], 3);
    EXPECT_EQ(worldSteps, 3);
    // Null stands for routines started without a host, and those are stopped here.
    scheduler.StopHost(nullptr);
    EXPECT_FALSE(world.Running());

    int selfSteps = 0;
    int siblingSteps = 0;
    NamedHost host("self");
    RoutineHandle sibling = scheduler.Start(Loop(&siblingSteps, false), &host);
    RoutineHandle stopper = scheduler.Start(StopsItsHost(&scheduler, &host, &selfSteps), &host);
    StepFrames(3);
    EXPECT_EQ(selfSteps, 1) << "its own step finishes, then nothing more";
    // The sibling was started first, so it takes its step of the first frame before the stopper
    // ends it: one step in Start plus one in the pass.
    EXPECT_EQ(siblingSteps, 2);
    EXPECT_FALSE(sibling.Running());
    EXPECT_FALSE(stopper.Running());
}

// The victim is passed by pointer, since its handle is assigned only after this routine has
// started.
Routine Spawner(eng::RoutineScheduler* scheduler, int* childSteps, const RoutineHandle* victim) {
    co_yield eng::Next;
    victim->Stop();
    // The handle goes away when this routine ends, yet the child keeps running, because the
    // scheduler keeps it alive.
    RoutineHandle child = scheduler->Start(Loop(childSteps, false));
    co_yield eng::Next;
}

TEST_F(RoutineTest, StepsMayStartAndStopRoutinesDuringThePass) {
    int victimSteps = 0;
    int childSteps = 0;
    RoutineHandle victim;
    scheduler.Start(Spawner(&scheduler, &childSteps, &victim));
    victim = scheduler.Start(Loop(&victimSteps, false));
    StepFrame();
    EXPECT_EQ(victimSteps, 1) << "stopped earlier in the pass: not stepped";
    EXPECT_EQ(childSteps, 1) << "first step inside Start, the next not before the next frame";
    StepFrame();
    EXPECT_EQ(childSteps, 2);
}

// The first test of the condition happens inside Start and returns false. The second, in the next
// frame, throws from within the scheduler's pass.
Routine UntilThrows(int* calls) {
    co_yield eng::WaitUntil{[calls] {
        if (++*calls > 1) throw std::runtime_error("bad predicate");
        return false;
    }};
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLoggedWithTheHost) {
    NamedHost player("Player");
    int bystander = 0;
    RoutineHandle other = scheduler.Start(Loop(&bystander, false), &player);

    // The routine fails in its first step, yet Start does not throw. It returns a handle that has
    // already ended.
    RoutineHandle first = scheduler.Start(Throws(1), &player);
    EXPECT_FALSE(first.Running());
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in routine of 'Player': boom"));

    RoutineHandle later = scheduler.Start(Throws(3));
    int calls = 0;
    RoutineHandle predicate = scheduler.Start(UntilThrows(&calls), &player);
    StepFrames(2);
    EXPECT_FALSE(later.Running());
    EXPECT_FALSE(predicate.Running());
    // A routine started without a host is logged under the name 'world'.
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in routine of 'world': boom"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in routine of 'Player': bad predicate"));
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 3);
    EXPECT_TRUE(other.Running());
    // One step in Start and one in each of two frames: the failures around it, one of the same
    // host included, cost it nothing.
    EXPECT_EQ(bystander, 3);
    EXPECT_TRUE(eng::RoutineScheduler::Failed(first));
    EXPECT_TRUE(eng::RoutineScheduler::Failed(predicate));
    EXPECT_FALSE(eng::RoutineScheduler::Failed(other));
    other.Stop();
    EXPECT_FALSE(eng::RoutineScheduler::Failed(other)) << "a stop is no failure";
}

Routine ThrowsAnInt() {
    co_yield eng::Next;
    // An int is not a std::exception and has no message, so the log shows 'unknown exception' for
    // it.
    throw 42;
}

TEST_F(RoutineTest, AnyThrownTypeIsCaughtAndTheRoutineCanBeNamedAfterItsOwner) {
    NamedHost shared("Manager");
    auto owner = std::make_shared<NamedHost>("Door");
    // The routine runs under the shared host but is logged under the name of the owner passed
    // last.
    RoutineHandle named = scheduler.StartFor(Throws(2), &shared, owner);
    RoutineHandle anyType = scheduler.Start(ThrowsAnInt(), &shared);
    StepFrame();
    EXPECT_FALSE(named.Running());
    EXPECT_FALSE(anyType.Running());
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in routine of 'Door': boom"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in routine of 'Manager': unknown exception"));
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2);
}

Routine CatchesNested(std::string* trace, int atStep) {
    // Creating the routine runs none of its body, so even Throws(1) throws only at the yield
    // inside the try block.
    Routine inner = Throws(atStep);
    try {
        co_yield std::move(inner);
    } catch (const std::runtime_error& error) {
        *trace += error.what();
    }
    *trace += "!";
}

TEST_F(RoutineTest, ANestedRoutinesExceptionReachesTheOuterAtItsYield) {
    for (int atStep : {1, 3}) {
        std::string trace;
        scheduler.Start(CatchesNested(&trace, atStep));
        // Step 1 runs inside Start, so a failure in step n needs n - 1 frames.
        StepFrames(atStep - 1);
        EXPECT_EQ(trace, "boom!") << "thrown in step " << atStep;
    }
    // The outer routine caught the exceptions, so they never reach the scheduler's log.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);
}

Routine Script(std::string* trace) {
    co_yield 1;
    co_yield eng::WaitSeconds{0.1};
    co_yield 2;
    *trace += "end";
}

Routine Wrapper(Routine inner, int* last) {
    while (inner.Step()) {
        // The value has to be read before TakeCurrent, which leaves the current value empty.
        if (inner.Current().IsInt()) *last = inner.Current().Int();
        co_yield inner.TakeCurrent();
    }
}

TEST_F(RoutineTest, OneRoutineCanDriveAnotherStepByStep) {
    using K = RoutineValue::Kind;
    std::string trace;
    int last = 0;
    RoutineHandle handle = scheduler.Start(Wrapper(Script(&trace), &last));
    EXPECT_EQ(last, 1);
    EXPECT_EQ(handle.LastValue(), (RoutineValue{K::Int, 1}));
    StepFrame();
    EXPECT_EQ(handle.LastValue(), (RoutineValue{K::Other, 0}));
    // The 0.1 s wait takes six frames: five pass without a change, and the sixth brings the 2.
    StepFrames(5);
    EXPECT_EQ(last, 1) << "the passed-on 0.1 s wait paces the wrapper";
    StepFrame();
    EXPECT_EQ(last, 2);
    EXPECT_EQ(handle.LastValue(), (RoutineValue{K::Int, 2}));
    StepFrame();
    EXPECT_EQ(trace, "end");
    EXPECT_FALSE(handle.Running());

    // The exception leaves inner.Step(), passes through the wrapper and ends it, and is logged by
    // the scheduler.
    RoutineHandle failing = scheduler.Start(Wrapper(Throws(2), &last));
    StepFrame();
    EXPECT_FALSE(failing.Running());
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Exception in routine of 'world': boom"));
}

// Without a scheduler nothing waits: a yielded wait is only reported, and the next Step goes on at
// once. Step returns true while the routine has yielded a value and false once it has ended, also
// when asked again.
TEST(RoutineStep, StepWithoutASchedulerReportsEachValue) {
    std::string trace;
    Routine script = Script(&trace);
    EXPECT_TRUE(script.Current().IsNone());
    ASSERT_TRUE(script.Step());
    EXPECT_EQ(script.Current().Int(), 1);
    ASSERT_TRUE(script.Step());
    EXPECT_EQ(script.Current().kind(), YieldValue::Kind::WaitSeconds);
    EXPECT_DOUBLE_EQ(script.Current().Seconds(), 0.1);
    YieldValue taken = script.TakeCurrent();
    EXPECT_EQ(taken.kind(), YieldValue::Kind::WaitSeconds);
    // Taking the value leaves None behind until the next step yields something.
    EXPECT_TRUE(script.Current().IsNone());
    ASSERT_TRUE(script.Step());
    EXPECT_FALSE(script.Step());
    EXPECT_EQ(trace, "end");
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(script.Step());

    // A nested routine is stepped in its parent's place and its values show through.
    trace.clear();
    bool destroyed = false;
    Routine outer = Outer(&trace, true, &destroyed);
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(trace, "a1");
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(outer.Current().kind(), YieldValue::Kind::WaitSeconds);
    // This step ends the nested routine and carries on in the outer one up to its next yield, so
    // "3" and "b" appear together.
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(trace, "a123b");
    EXPECT_FALSE(outer.Step());

    Routine throws = Throws(2);
    EXPECT_TRUE(throws.Step());
    EXPECT_THROW(throws.Step(), std::runtime_error);
    // A routine that threw counts as done, and its exception went to the caller of Step.
    EXPECT_TRUE(throws.Done());
}

Routine YieldOnce(int* steps) {
    ++*steps;
    co_yield eng::Next;
    ++*steps;
}

Routine BigFrame(int* steps) {
    // Three times the largest pooled size. The array is volatile and read after the yield, so it
    // has to live in the coroutine frame.
    std::array<volatile char, 3 * eng::FramePool::MAX_POOLED_SIZE> big{};
    big[0] = 1;
    co_yield eng::Next;
    *steps += big[0];
}

TEST_F(RoutineTest, WarmStartAndFinishTakeNothingFromTheHeap) {
    int steps = 0;
    bool flag = false;
    int calls = 0;
    int phase = 0;
    std::string trace;
    bool destroyed = false;
    // One round with a plain, a conditional, a nested and a waiting routine. The nested one is the
    // longest and ends in frame 32, so the 33 frames run here let all of them finish.
    auto cycle = [&] {
        RoutineHandle once = scheduler.Start(YieldOnce(&steps));
        RoutineHandle until = scheduler.Start(UntilThen(&flag, &calls, &phase));
        RoutineHandle nested = scheduler.Start(Outer(&trace, true, &destroyed));
        RoutineHandle waiter = scheduler.Start(AwaitHandle(&trace, once));
        StepFrame();
        flag = true;
        StepFrames(32);
        flag = false;
        trace.clear();
        EXPECT_EQ(scheduler.RunningCount(), 0u);
    };
    // The first round fills the pool, so the rounds after it should be served from blocks already
    // there.
    cycle();
    const eng::FramePoolStats before = eng::FramePool::Stats();
    for (int i = 0; i < 5; ++i)
        cycle();
    const eng::FramePoolStats after = eng::FramePool::Stats();
    EXPECT_EQ(after.heapAllocations, before.heapAllocations);
    // Equal use before and after shows that each frame was given back.
    EXPECT_EQ(after.inUse, before.inUse);

    // Oversize frames bypass the pool: a heap block each time, given back all the same.
    for (int i = 0; i < 2; ++i)
        scheduler.Start(BigFrame(&steps));
    StepFrame();
    EXPECT_EQ(eng::FramePool::Stats().heapAllocations, after.heapAllocations + 2);
    EXPECT_EQ(eng::FramePool::Stats().inUse, after.inUse);

    // Trim releases the blocks the pool was keeping for reuse.
    eng::FramePool::Trim();
    EXPECT_EQ(eng::FramePool::Stats().cached, 0u);
}

TEST_F(RoutineTest, PinLivesAsLongAsTheRoutine) {
    std::string trace;
    for (bool stop : {false, true}) {
        auto owner = std::make_shared<int>(1);
        std::weak_ptr<int> watch = owner;
        // The third argument is held by the routine for as long as it lives. The test gives up its
        // own share by moving it, so the weak pointer shows exactly when the routine lets go.
        RoutineHandle handle = scheduler.Start(Frames(&trace, "", 2), nullptr, std::move(owner));
        StepFrame();
        EXPECT_FALSE(watch.expired());
        if (stop) {
            handle.Stop();
        } else {
            StepFrame();
        }
        // The object is released both when the routine runs to its end and when it is stopped
        // early.
        EXPECT_TRUE(watch.expired());
    }
}

TEST(RoutineSchedulerLifetime, HandlesOutliveTheScheduler) {
    eng::Time time;
    eng::Log log;
    RoutineHandle handle;
    bool destroyed = false;
    std::string trace;
    {
        // The inner scope destroys the scheduler while a routine is still waiting. That must
        // destroy the routine's frame, yet leave the handle usable for asking, reading the last
        // value and stopping.
        eng::RoutineScheduler scheduler(log, time);
        handle = scheduler.Start(Slow(&trace, &destroyed));
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(handle.LastValue().kind, RoutineValue::Kind::None);
    handle.Stop();
}

} // namespace
