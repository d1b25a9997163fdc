// Animator parameters by name, beside a plain std::unordered_map doing the same with the same names: the first
// use, which builds the values from the declarations, and a get of a float parameter, each for 1,000 to 100,000
// declared parameters. Ratios are printed after the table; both should stay near 1 whatever the count (a
// search through the parameters one by one made the first use grow with the square of the count).
#include "engine/anim/Animator.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Both the registered arguments and the ratios printed by main come from this array, so a size
// added here shows up in both.
constexpr std::int64_t COUNTS[] = {1000, 10000, 100000};

std::vector<std::string> Names(std::int64_t count) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        names.push_back("param." + std::to_string(i));
    return names;
}

// Declaration i defaults to the float value i, which stays exact at these sizes, and keeps the
// order of the names.
std::vector<eng::AnimatorParameter> Declarations(const std::vector<std::string>& names) {
    std::vector<eng::AnimatorParameter> params;
    params.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        params.push_back({names[i], eng::AnimatorParameterKind::Float, false, static_cast<float>(i), 0});
    return params;
}

// Lookup by std::string_view without building a temporary std::string needs is_transparent here as
// well as the transparent std::equal_to<> in Map.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Map = std::unordered_map<std::string, float, Hash, std::equal_to<>>;

// The peer of the first use: an index built over the declarations, then one lookup.
Map BuildMap(const std::vector<eng::AnimatorParameter>& params) {
    Map map;
    // Reserving up front keeps rehashing out of the timed build.
    map.reserve(params.size());
    for (const eng::AnimatorParameter& p : params)
        map.emplace(p.name, p.defaultFloat);
    return map;
}

// A first use happens once per animator, so each iteration makes a new one. Creating the object,
// copying the declarations in and destroying the object happen while the timer is paused.
void BM_AnimatorFirstUse(benchmark::State& state) {
    eng::World world;
    world.GetLog().SetEcho(false);
    const auto names = Names(state.range(0));
    const auto params = Declarations(names);
    for (auto _ : state) {
        state.PauseTiming();
        eng::SceneObject& object = world.CreateObject("Rig");
        eng::Animator& animator = object.AddComponent<eng::Animator>();
        animator.parameters = params;
        state.ResumeTiming();
        benchmark::DoNotOptimize(animator.GetFloat(names.back()));
        state.PauseTiming();
        // Without this the world would gain one object per iteration. Both references are dead
        // from here on.
        world.DestroyImmediate(object);
        state.ResumeTiming();
    }
}

void BM_MapFirstUse(benchmark::State& state) {
    const auto names = Names(state.range(0));
    const auto params = Declarations(names);
    for (auto _ : state) {
        Map map = BuildMap(params);
        benchmark::DoNotOptimize(map.find(std::string_view(names.back()))->second);
        state.PauseTiming();
        // Frees the filled map while the timer is paused, as the animator's destruction is; only
        // an empty map is left to destroy at the end of the scope.
        map = Map();
        state.ResumeTiming();
    }
}

void BM_AnimatorGetFloat(benchmark::State& state) {
    eng::World world;
    world.GetLog().SetEcho(false);
    const auto names = Names(state.range(0));
    eng::Animator& animator = world.CreateObject("Rig").AddComponent<eng::Animator>();
    animator.parameters = Declarations(names);
    // This first get builds the values, so neither the timed loop nor the allocation count
    // includes that work.
    benchmark::DoNotOptimize(animator.GetFloat(names.front()));
    std::size_t i = 0;
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(animator.GetFloat(names[i]));
        // 7919 shares no factor with counts that are powers of ten, so every name is visited
        // before one repeats. With 1,000 names, i goes 0, 919, 838; with 100,000 it goes 0, 7919,
        // 15838, and the division is skipped until the index would pass the end.
        i = i + 7919 < names.size() ? i + 7919 : (i + 7919) % names.size();
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::AllocCount() - allocs), benchmark::Counter::kAvgIterations);
}

void BM_MapFind(benchmark::State& state) {
    const auto names = Names(state.range(0));
    // The map copies the names as its keys, so the temporary declarations may die here.
    const Map map = BuildMap(Declarations(names));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(std::string_view(names[i]))->second);
        // Same stride as the animator's loop, so both look the names up in the same order.
        i = i + 7919 < names.size() ? i + 7919 : (i + 7919) % names.size();
    }
}

void Counts(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : COUNTS)
        b->Arg(n);
}

BENCHMARK(BM_AnimatorFirstUse)->Apply(Counts);
BENCHMARK(BM_MapFirstUse)->Apply(Counts);
BENCHMARK(BM_AnimatorGetFloat)->Apply(Counts);
BENCHMARK(BM_MapFind)->Apply(Counts);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios to a plain std::unordered_map over the same names\n");
    for (std::int64_t n : COUNTS) {
        // Google Benchmark appends the argument to the name, as in "BM_MapFind/1000", and the
        // reporter is asked for its results by that full name.
        const std::string arg = "/" + std::to_string(n);
        reporter.PrintRatio("first use (values built from " + std::to_string(n) + " declarations)",
                            "BM_AnimatorFirstUse" + arg, "BM_MapFirstUse" + arg);
        reporter.PrintRatio("get of a float parameter, " + std::to_string(n) + " declared", "BM_AnimatorGetFloat" + arg,
                            "BM_MapFind" + arg);
    }
}
