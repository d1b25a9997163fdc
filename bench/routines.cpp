/*
 * Measures what it costs to resume ten thousand coroutines once per frame through the engine's
 * scheduler, beside the same counting done by a switch, by virtual calls and by bare coroutine
 * handles. In each of these four benchmarks every worker adds one to its own slot in a vector, and
 * one iteration is one frame over all workers. A fifth benchmark starts a short routine per
 * iteration and reports allocations per start. The main function runs them through a reporter,
 * then looks the times up by benchmark name, so its strings must match the function names.
 */
#include "bench/support/AllocCounter.h"
#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the four per-frame benchmarks, because the ratios printed at the end compare whole
// iterations and hold only for equal numbers of workers.
constexpr int PARKED = 10000;

// Has no end: each resume adds one and suspends again. The counter must stay valid for as long as
// the routine is resumed.
eng::Routine Parked(std::uint64_t* counter) {
    for (;;) {
        ++*counter;
        co_yield eng::Next;
    }
}

// Counts in its first run, then runs off its end when resumed after the yield, so it covers a
// routine's whole life.
eng::Routine YieldOnce(std::uint64_t* counter) {
    ++*counter;
    co_yield eng::Next;
}

/// A scheduler with its clocks, stepped one frame at a time.
struct Rig {
    eng::Time time;
    eng::Log log;
    // Built from log and time, which therefore have to be declared above it.
    eng::RoutineScheduler scheduler{log, time};
    void Frame() {
        // The clocks move before Tick, so the scheduler sees the new frame's number and times when
        // it decides what to resume.
        ++time.frameCount;
        time.time += 1.0 / 60.0;
        time.realTime += 1.0 / 60.0;
        scheduler.Tick();
    }
};

void BM_ParkedRoutines(benchmark::State& state) {
    Rig rig;
    // Given its full size at once: growing it later would move the slots and break the pointers
    // that the routines hold.
    std::vector<std::uint64_t> counters(PARKED, 0);
    for (int i = 0; i < PARKED; ++i)
        rig.scheduler.Start(Parked(&counters[i]));
    // Lets the routines reach their steady state, so that allocations made in the first frames
    // stay out of the count.
    for (int i = 0; i < 3; ++i)
        rig.Frame();
    const std::uint64_t allocsBefore = bench::AllocCount();
    for (auto _ : state) {
        rig.Frame();
        // Makes the compiler treat the counters as read here, so it cannot merge or drop the
        // increments of successive frames.
        benchmark::ClobberMemory();
    }
    const std::uint64_t allocs = bench::AllocCount() - allocsBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // Turns the result into routines per second: 100 iterations are 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * PARKED);
    benchmark::DoNotOptimize(counters.data());
}
BENCHMARK(BM_ParkedRoutines);

/// The same work as a hand-written state machine: a state enum per object and a switch.
struct Machine {
    enum class State : std::uint8_t { Counting, Waiting, Done } state = State::Counting;
    std::uint64_t* counter = nullptr;
};

void BM_SwitchMachines(benchmark::State& state) {
    std::vector<std::uint64_t> counters(PARKED, 0);
    std::vector<Machine> machines(PARKED);
    for (int i = 0; i < PARKED; ++i)
        machines[i].counter = &counters[i];
    std::uint64_t frame = 0;
    const std::uint64_t allocsBefore = bench::AllocCount();
    for (auto _ : state) {
        ++frame;
        // One pass over the machines corresponds to one scheduler tick. They all start in Counting
        // and stay there, so each pass adds one to every counter.
        for (Machine& m : machines) {
            switch (m.state) {
            case Machine::State::Counting:
                ++*m.counter;
                break;
            case Machine::State::Waiting:
                if (frame % 2 == 0) m.state = Machine::State::Counting;
                break;
            case Machine::State::Done:
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - allocsBefore) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * PARKED);
    benchmark::DoNotOptimize(counters.data());
}
BENCHMARK(BM_SwitchMachines);

/// The same work through virtual dispatch on heap objects, the usual per-object update.
struct Behaviour {
    virtual ~Behaviour() = default;
    virtual void Step() = 0;
};
struct Counting final : Behaviour {
    explicit Counting(std::uint64_t* c) : counter(c) {}
    void Step() override { ++*counter; }
    std::uint64_t* counter;
};

void BM_VirtualMachines(benchmark::State& state) {
    std::vector<std::uint64_t> counters(PARKED, 0);
    // Holds base pointers to separately allocated objects, so each step follows a pointer and then
    // makes an indirect call.
    std::vector<std::unique_ptr<Behaviour>> machines;
    for (int i = 0; i < PARKED; ++i)
        machines.push_back(std::make_unique<Counting>(&counters[i]));
    for (auto _ : state) {
        for (auto& m : machines)
            m->Step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PARKED);
    benchmark::DoNotOptimize(counters.data());
}
BENCHMARK(BM_VirtualMachines);

/// The floor of any coroutine design: a minimal coroutine type resumed straight from a vector of
/// handles, with no pacing, no values and no bookkeeping.
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not start until the first resume, so creating the coroutines leaves the
        // counters at zero.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end leaves the frame in place until someone calls destroy on
        // the handle.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    // A plain handle with no destructor behind it: whoever takes it must destroy the coroutine
    // exactly once.
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareParked(std::uint64_t* counter) {
    for (;;) {
        ++*counter;
        co_yield 0;
    }
}

void BM_BareResume(benchmark::State& state) {
    std::vector<std::uint64_t> counters(PARKED, 0);
    std::vector<std::coroutine_handle<BareCoroutine::promise_type>> handles;
    for (int i = 0; i < PARKED; ++i)
        handles.push_back(BareParked(&counters[i]).handle);
    for (auto _ : state) {
        // Resuming is valid without a done() check because BareParked loops for ever; resuming a
        // finished coroutine would be undefined behaviour.
        for (auto handle : handles)
            handle.resume();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PARKED);
    for (auto handle : handles)
        handle.destroy();
    benchmark::DoNotOptimize(counters.data());
}
BENCHMARK(BM_BareResume);

void BM_StartFinish(benchmark::State& state) {
    Rig rig;
    std::uint64_t counter = 0;
    // Sixteen starts before the counts are read, so memory first obtained here is not charged to
    // the loop.
    for (int i = 0; i < 16; ++i) {
        rig.scheduler.Start(YieldOnce(&counter));
        rig.Frame();
    }
    const std::uint64_t allocsBefore = bench::AllocCount();
    const std::uint64_t poolBefore = eng::FramePool::Stats().heapAllocations;
    for (auto _ : state) {
        rig.scheduler.Start(YieldOnce(&counter));
        rig.Frame();
    }
    const auto starts = static_cast<double>(state.iterations());
    state.counters["allocs_per_start"] = static_cast<double>(bench::AllocCount() - allocsBefore) / starts;
    // Zero means that the pool's count of heap allocations did not move after the warm-up.
    state.counters["pool_heap_per_start"] =
        static_cast<double>(eng::FramePool::Stats().heapAllocations - poolBefore) / starts;
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartFinish);

} // namespace

// Besides Google Benchmark's own output, prints the routines' time as a ratio of each peer's (goal for
// the switch peer: <= 1.5). Run with --benchmark_repetitions=N to compare medians.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double routines = reporter.Time("BM_ParkedRoutines");
    for (const char* peer : {"BM_SwitchMachines", "BM_VirtualMachines", "BM_BareResume"}) {
        const double time = reporter.Time(peer);
        // Peers without a positive time are left out, which also avoids a division by zero. Adding
        // 3 skips "BM_", so 30 against 20 for the last peer prints "ratio_vs_BareResume: 1.50".
        if (routines > 0.0 && time > 0.0) std::printf("ratio_vs_%s: %.2f\n", peer + 3, routines / time);
    }
    return 0;
}
