#include "bench/support/AllocCounter.h"
#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int PARKED = 10000;

eng::Routine Parked(std::uint64_t* counter) {
    for (;;) {
        ++*counter;
        co_yield eng::Next;
    }
}

eng::Routine YieldOnce(std::uint64_t* counter) {
    ++*counter;
    co_yield eng::Next;
}

/// A scheduler with its clocks, stepped one frame at a time.
struct Rig {
    eng::Time time;
    eng::Log log;
    eng::RoutineScheduler scheduler{log, time};
    void Frame() {
        ++time.frameCount;
        time.time += 1.0 / 60.0;
        time.realTime += 1.0 / 60.0;
        scheduler.Tick();
    }
};

void BM_ParkedRoutines(benchmark::State& state) {
    Rig rig;
    std::vector<std::uint64_t> counters(PARKED, 0);
    for (int i = 0; i < PARKED; ++i) rig.scheduler.Start(Parked(&counters[i]));
    for (int i = 0; i < 3; ++i) rig.Frame();
    const std::uint64_t allocsBefore = bench::AllocCount();
    for (auto _ : state) {
        rig.Frame();
        benchmark::ClobberMemory();
    }
    const std::uint64_t allocs = bench::AllocCount() - allocsBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(PARKED) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_routine"] = state.counters["ns_per_routine"] * 1e9;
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
    for (int i = 0; i < PARKED; ++i) machines[i].counter = &counters[i];
    std::uint64_t frame = 0;
    const std::uint64_t allocsBefore = bench::AllocCount();
    for (auto _ : state) {
        ++frame;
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
    std::vector<std::unique_ptr<Behaviour>> machines;
    for (int i = 0; i < PARKED; ++i) machines.push_back(std::make_unique<Counting>(&counters[i]));
    for (auto _ : state) {
        for (auto& m : machines) m->Step();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.data());
}
BENCHMARK(BM_VirtualMachines);

void BM_StartFinish(benchmark::State& state) {
    Rig rig;
    std::uint64_t counter = 0;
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
    state.counters["pool_heap_per_start"] =
        static_cast<double>(eng::FramePool::Stats().heapAllocations - poolBefore) / starts;
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartFinish);

/// Prints each run and keeps its time per iteration, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.times;
    const auto ratio = [&](const char* a, const char* b) {
        if (t.count(a) == 0 || t.count(b) == 0) return;
        std::printf("ratio %s / %s: %.2f\n", a, b, t.at(a) / t.at(b));
    };
    ratio("BM_ParkedRoutines", "BM_SwitchMachines");
    ratio("BM_ParkedRoutines", "BM_VirtualMachines");
    return 0;
}
