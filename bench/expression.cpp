#include "bench/support/AllocCounter.h"
#include "framework/scripting/ActionVariableMath.h"
#include "framework/scripting/ExpressionEvaluator.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using Tavrin::Variables::ActionVariableMath;
using Tavrin::Variables::ExpressionEvaluator;

constexpr int OPS = 100; // evaluations per iteration, so the allocation counter is read rarely

/// Twenty tokens: ( 3 + 4.5 ) * 2 - 10 / ( 1 + 1 ) * - 2 + 7, which is 32.
constexpr const char* EXPRESSION = "(3 + 4.5) * 2 - 10 / (1 + 1) * -2 + 7";
/// The same with the math action's placeholders for 3, 4.5 and 2.
constexpr const char* TEMPLATE = "({0} + {1}) * {2} - 10 / (1 + 1) * -{2} + 7";

void Report(benchmark::State& state, std::uint64_t allocs) {
    const double ops = static_cast<double>(state.iterations()) * OPS;
    state.counters["allocs_per_op"] = static_cast<double>(allocs) / ops;
    state.counters["ns_per_op"] = benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// As the math action evaluates: one evaluator kept from call to call.
void BM_EvaluateReused(benchmark::State& state) {
    ExpressionEvaluator evaluator;
    const std::string text = EXPRESSION;
    if (evaluator.Evaluate(text) != 32.0f) {
        state.SkipWithError("wrong value");
        return;
    }
    std::uint64_t allocs = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < OPS; ++i)
            sum += evaluator.Evaluate(text);
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(sum);
    }
    Report(state, allocs);
}
BENCHMARK(BM_EvaluateReused);

/// A new evaluator per evaluation: the cost of growing its tree from nothing.
void BM_EvaluateFresh(benchmark::State& state) {
    const std::string text = EXPRESSION;
    std::uint64_t allocs = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < OPS; ++i) {
            ExpressionEvaluator evaluator;
            sum += evaluator.Evaluate(text);
        }
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(sum);
    }
    Report(state, allocs);
}
BENCHMARK(BM_EvaluateFresh);

/// The math action's whole text path: the three numbers written into the template, then evaluated.
void BM_FillInAndEvaluate(benchmark::State& state) {
    ExpressionEvaluator evaluator;
    std::string text;
    float values[3] = {3.0f, 4.5f, 2.0f};
    std::uint64_t allocs = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < OPS; ++i) {
            benchmark::DoNotOptimize(values);
            ActionVariableMath::FillIn(TEMPLATE, values, text);
            sum += evaluator.Evaluate(text);
        }
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(sum);
    }
    Report(state, allocs);
}
BENCHMARK(BM_FillInAndEvaluate);

/// Peer: the same expression written in C++, over operands the compiler cannot fold.
void BM_HandWritten(benchmark::State& state) {
    float v[6] = {3.0f, 4.5f, 2.0f, 10.0f, 1.0f, 7.0f};
    std::uint64_t allocs = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < OPS; ++i) {
            benchmark::DoNotOptimize(v);
            sum += (v[0] + v[1]) * v[2] - v[3] / (v[4] + v[4]) * -v[2] + v[5];
        }
        allocs += bench::AllocCount() - before;
        benchmark::DoNotOptimize(sum);
    }
    Report(state, allocs);
}
BENCHMARK(BM_HandWritten);

} // namespace

// Besides Google Benchmark's own output, prints the evaluator's time as a ratio of the hand-written expression's.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("20-token expression, reused evaluator vs C++", "BM_EvaluateReused", "BM_HandWritten");
    reporter.PrintRatio("20-token expression, new evaluator vs C++", "BM_EvaluateFresh", "BM_HandWritten");
    reporter.PrintRatio("math action's fill-in and evaluation vs C++", "BM_FillInAndEvaluate", "BM_HandWritten");
    return 0;
}
