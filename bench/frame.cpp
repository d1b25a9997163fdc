// Per-frame update of N trivial behaviours: the World's frame against a plain virtual loop.
#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Two benchmarks put the same increment behind a virtual call, once reached through the World's
// Step and once through a vector of base pointers. Both count one item per object per iteration,
// so their item rates compare directly at equal N.
struct Counter : eng::Behavior {
    void OnUpdate() override { ++ticks; }
    std::uint64_t ticks = 0;
};

struct PlainBase {
    // Virtual because the vector's unique_ptr deletes each PlainCounter through this base.
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainCounter : PlainBase {
    void Update() override { ++ticks; }
    std::uint64_t ticks = 0;
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < state.range(0); ++i)
        items.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state) {
        for (auto& p : items)
            p->Update();
        // Makes the compiler assume the ticks are read, so it cannot merge or drop increments
        // across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WorldFrame(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < state.range(0); ++i)
        world.CreateObject("B").AddComponent<Counter>();
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60.0f); // first frames done, lists settled
    // Read after the warm-up steps, so creating the objects adds nothing to allocs_per_frame.
    std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PlainVirtualLoop)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_WorldFrame)->Arg(16)->Arg(256)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
