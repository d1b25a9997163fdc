#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"

#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/core/ActionComment.h"
#include "framework/core/ActionRestartActions.h"
#include "framework/core/Actions.h"
#include "framework/core/CoroutinesManager.h"
#include "framework/core/IActionsList.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int INSTANT_ACTIONS = 100;
constexpr float DT = 1.0f / 60.0f;

/// A World with the routine host made beforehand and one list, filled by the benchmark.
struct Rig {
    eng::World world;
    Tavrin::Core::Actions* actions = nullptr;

    Rig() {
        world.GetLog().SetEcho(false);
        Tavrin::RegisterScriptingTypes();
        Tavrin::Core::CoroutinesManager::Instance()->WakeUp();
        actions = &world.CreateObject("list").AddComponent<Tavrin::Core::Actions>();
    }
    template <class T> T& Add() {
        T& a = actions->Object().AddComponent<T>();
        actions->actionsList->actions.emplace_back(&a);
        return a;
    }
};

/// A list of plain instant actions run through: the cost of one such action is the time over their number.
void BM_InstantActions(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < INSTANT_ACTIONS; ++i)
        rig.Add<Tavrin::Core::ActionComment>();
    rig.actions->Execute(); // warm the pools
    for (auto _ : state) {
        rig.actions->Execute();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * INSTANT_ACTIONS);
}
BENCHMARK(BM_InstantActions);

/// A running list [instant, restart]: every frame the restart's routine ends, the list jumps back to 0, runs the
/// instant action and starts the restart's routine again.
void BM_RestartEveryFrame(benchmark::State& state) {
    Rig rig;
    rig.Add<Tavrin::Core::ActionComment>();
    rig.Add<Tavrin::Core::ActionRestartActions>();
    rig.actions->Execute();
    rig.world.Step(DT); // warm the pools
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        rig.world.Step(DT);
        allocs += bench::AllocCount() - before;
    }
    state.counters["allocs_per_jump"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RestartEveryFrame);

/// The same World stepping with no list running: what a frame costs without the jump.
void BM_EmptyFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        rig.world.Step(DT);
}
BENCHMARK(BM_EmptyFrame);

} // namespace

// Besides Google Benchmark's own output, prints the cost of one restart jump in a running list (its frame
// minus an empty frame, minus the one instant action it runs) beside the cost of one plain instant action.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double instant = reporter.Time("BM_InstantActions") / INSTANT_ACTIONS;
    const double restart = reporter.Time("BM_RestartEveryFrame");
    const double frame = reporter.Time("BM_EmptyFrame");
    if (instant > 0.0) std::printf("instant_action_ns: %.1f\n", instant);
    if (restart > 0.0 && frame > 0.0 && instant > 0.0) {
        const double jump = restart - frame - instant;
        std::printf("restart_jump_ns: %.1f\n", jump);
        std::printf("ratio_restart_jump_vs_instant_action: %.1f\n", jump / instant);
    }
    return 0;
}
