#include "framework/core/Actions.h"
#include "bench/support/AllocCounter.h"
#include "framework/core/ActionWait.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/IAction.h"
#include "framework/core/IActionsList.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int ACTIONS = 10;
constexpr int RUNS = 1000;

/// The unit of work both peers do: a little arithmetic on a counter of its own.
struct Work {
    std::uint64_t value = 1;
    void Do() { value = value * 6364136223846793005ULL + 1442695040888963407ULL; }
};

/// An instant action doing one unit of work.
class WorkAction : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    Work work;
    bool InstantExecute(eng::SceneObject*, Tavrin::Core::ActionArray&, int) override {
        work.Do();
        return true;
    }
};

/// A World with a list of the given actions, the host made beforehand.
struct Rig {
    eng::World world;
    eng::SceneObject* object = nullptr;
    Tavrin::Core::Actions* actions = nullptr;

    Rig() {
        world.GetLog().SetEcho(false);
        Tavrin::RegisterCoreTypes();
        Tavrin::Core::CoroutinesManager::Instance()->WakeUp();
        object = &world.CreateObject("list");
        actions = &object->AddComponent<Tavrin::Core::Actions>();
    }
    template <class T> T& Add() {
        T& a = object->AddComponent<T>();
        actions->actionsList->actions.emplace_back(&a);
        return a;
    }
};

void BM_InstantList(benchmark::State& state) {
    Rig rig;
    std::vector<WorkAction*> items;
    for (int i = 0; i < ACTIONS; ++i)
        items.push_back(&rig.Add<WorkAction>());
    rig.actions->Execute(); // warm the pools
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int r = 0; r < RUNS; ++r)
            rig.actions->Execute();
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(items[0]->work.value);
    }
    state.counters["allocs_per_run"] =
        static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * static_cast<double>(RUNS));
    state.SetItemsProcessed(state.iterations() * RUNS);
}
BENCHMARK(BM_InstantList);

void BM_PlainWork(benchmark::State& state) {
    std::vector<Work> work(ACTIONS);
    for (auto _ : state) {
        for (int r = 0; r < RUNS; ++r) {
            for (Work& w : work)
                w.Do();
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(work[0].value);
    }
    state.SetItemsProcessed(state.iterations() * RUNS);
}
BENCHMARK(BM_PlainWork);

/// The same actions called by a hand-written loop: the dispatch without the executor.
void BM_PlainLoopOverActions(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < ACTIONS; ++i)
        rig.Add<WorkAction>();
    Tavrin::Core::ActionArray& array = rig.actions->actionsList->actions;
    std::vector<Tavrin::Core::IAction*> items;
    for (auto& a : array)
        items.push_back(a.Get());
    for (auto _ : state) {
        for (int r = 0; r < RUNS; ++r) {
            for (std::size_t i = 0; i < items.size(); ++i)
                items[i]->InstantExecute(nullptr, array, static_cast<int>(i));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * RUNS);
}
BENCHMARK(BM_PlainLoopOverActions);

void BM_ResumableWaitList(benchmark::State& state) {
    Rig rig;
    rig.Add<Tavrin::Core::ActionWait>(); // 0 s: ends one frame later
    auto run = [&rig] {
        rig.actions->Execute();
        while (rig.actions->actionsList->isExecuting)
            rig.world.Step(1.0f / 60.0f);
    };
    run();
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        run();
        allocs += bench::AllocCount() - before;
    }
    state.counters["allocs_per_run"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResumableWaitList);

void BM_EmptyFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        rig.world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

} // namespace

// Besides Google Benchmark's own output, prints the instant list's time as a ratio of the same work done in
// plain C++ (goal: <= 3), inline and as a hand-written loop over the same actions, and the resumable list's
// run beyond the one frame it takes.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double list = reporter.Time("BM_InstantList");
    const double plain = reporter.Time("BM_PlainWork");
    if (list > 0.0 && plain > 0.0) std::printf("ratio_instant_list_vs_plain: %.2f\n", list / plain);
    const double loop = reporter.Time("BM_PlainLoopOverActions");
    if (list > 0.0 && loop > 0.0) std::printf("ratio_instant_list_vs_plain_loop_over_actions: %.2f\n", list / loop);
    const double wait = reporter.Time("BM_ResumableWaitList");
    const double frame = reporter.Time("BM_EmptyFrame");
    if (wait > 0.0 && frame > 0.0) std::printf("resumable_run_minus_one_frame_ns: %.1f\n", wait - frame);
    return 0;
}
