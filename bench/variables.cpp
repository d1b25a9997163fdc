/*
 * Measures reading and writing one named global number through VariablesManager, next to the same
 * name looked up in a plain unordered_map. The two manager benchmarks first build a Rig, which
 * sets up the store and a change listener, and skip themselves if the variable isn't there.
 * Batches of operations run between two reads of the process-wide allocation counter, and Report
 * turns the totals into costs per operation.
 */
#include "bench/support/AllocCounter.h"
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/RegisterVariablesTypes.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::VariablesManager;

constexpr int OPS = 100; // per iteration, so the allocation counter is read rarely

/// A World over the shipped content (found from this file's place, whatever the working folder), with the
/// store built and one listener on the variable, as a level has.
struct Rig {
    eng::World world;
    eng::ResourceLoader resources{std::filesystem::path(__FILE__).parent_path().parent_path() / "content"};
    float seen = 0.0f;

    // The resource service and the variable types are in place before WakeUp, and the listener is
    // added after it.
    Rig() {
        world.GetLog().SetEcho(false);
        world.SetService<eng::ResourceLoader>(&resources);
        Tavrin::RegisterVariablesTypes();
        Tavrin::Variables::GlobalVariablesManager::Instance()->WakeUp();
        VariablesManager::events.SetOnChangeGlobal({this, &Rig::OnChange}, "total-ammo");
    }
    // Members are destroyed in reverse order, `resources` before `world`, so the World's pointer
    // to the loader is cleared first.
    ~Rig() { world.SetService<eng::ResourceLoader>(nullptr); }
    // The World points at `resources` and the listener at this Rig, so a copy would leave both
    // aimed at the old object.
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void OnChange(std::string_view) { seen += 1.0f; }
};

void Report(benchmark::State& state, std::uint64_t allocs) {
    const double ops = static_cast<double>(state.iterations()) * OPS;
    state.counters["allocs_per_op"] = static_cast<double>(allocs) / ops;
    // Rate plus invert gives elapsed time divided by ops, in seconds: 1,000,000 ops in 0.02 s come
    // out as 2e-8, or 20 ns.
    state.counters["ns_per_op"] = benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GetGlobalNumber(benchmark::State& state) {
    Rig rig;
    if (!VariablesManager::ExistsGlobal("total-ammo")) {
        state.SkipWithError("content/res/Tavrin/Databases/DatabaseVariables.json not found");
        return;
    }
    std::uint64_t allocs = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < OPS; ++i)
            sum += VariablesManager::GetGlobal("total-ammo").As<float>();
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(sum);
    }
    Report(state, allocs);
}
BENCHMARK(BM_GetGlobalNumber);

void BM_SetGlobalNumber(benchmark::State& state) {
    Rig rig;
    if (!VariablesManager::ExistsGlobal("total-ammo")) {
        state.SkipWithError("content/res/Tavrin/Databases/DatabaseVariables.json not found");
        return;
    }
    std::uint64_t allocs = 0;
    std::int32_t value = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        // The value rises by one each time, so no write repeats the one before it.
        for (int i = 0; i < OPS; ++i)
            VariablesManager::SetGlobal("total-ammo", Boxed(++value)); // an integer, converted on the way in
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(rig.seen);
    }
    Report(state, allocs);
}
BENCHMARK(BM_SetGlobalNumber);

/// Peer: a plain map of floats by name, read and written once per op.
void BM_PlainMapNumber(benchmark::State& state) {
    std::unordered_map<std::string, float> values{{"last-level", 1.0f}, {"total-ammo", 50.0f}, {"total-coins", 0.0f}};
    // Made once outside the loop so no lookup builds a string, and present in the map above, so
    // the result of `find` can be dereferenced unchecked.
    const std::string key = "total-ammo";
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < OPS; ++i)
            values.find(key)->second += 1.0f;
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}
BENCHMARK(BM_PlainMapNumber);

} // namespace

BENCHMARK_MAIN();
