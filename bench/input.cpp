// One frame's input with N events queued: taps of one finger and many fingers at once, against the same number of
// key presses (keys are found by their code, so their cost per event is flat). The ratios at 1k, 4k and 16k
// events show whether a touch event's cost stays flat as the frame's events grow.

#include "engine/input/Input.h"
#include "engine/core/World.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr float DT = 1.0f / 60.0f;

enum class Events { Taps, Fingers, Keys };

/// Queues `n` events of one kind; each frame applies them.
void Queue(eng::Input& input, Events kind, int n) {
    for (int i = 0; i < n / 2; ++i) {
        switch (kind) {
        case Events::Taps:
            input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, {5, 5}, 0));
            input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, {5, 5}, 0));
            break;
        case Events::Fingers:
            input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, {5, 5}, i));
            input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, {5, 5}, i));
            break;
        case Events::Keys:
            input.QueueEvent(eng::InputEvent::KeyChange(eng::Key::Space, true));
            input.QueueEvent(eng::InputEvent::KeyChange(eng::Key::Space, false));
            break;
        }
    }
}

void Frame(benchmark::State& state, Events kind) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::Input input(world);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Queue(input, kind, n);
        state.ResumeTiming();
        world.Step(DT);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_TouchTaps(benchmark::State& state) {
    Frame(state, Events::Taps);
}
BENCHMARK(BM_TouchTaps)->Arg(1000)->Arg(4000)->Arg(16000);

void BM_TouchFingers(benchmark::State& state) {
    Frame(state, Events::Fingers);
}
BENCHMARK(BM_TouchFingers)->Arg(1000)->Arg(4000)->Arg(16000);

/// Peer: key presses, whose state is an array indexed by key.
void BM_KeyPresses(benchmark::State& state) {
    Frame(state, Events::Keys);
}
BENCHMARK(BM_KeyPresses)->Arg(1000)->Arg(4000)->Arg(16000);

} // namespace

// Besides Google Benchmark's own output, prints for each event count the touch frames' time as a ratio of the
// key frame's (goal: about the same ratio at every count, not one growing with the count).
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    for (const char* n : {"1000", "4000", "16000"}) {
        const std::string suffix = std::string("/") + n;
        const double keys = reporter.Time("BM_KeyPresses" + suffix);
        const double taps = reporter.Time("BM_TouchTaps" + suffix);
        const double fingers = reporter.Time("BM_TouchFingers" + suffix);
        if (keys > 0.0 && taps > 0.0) std::printf("ratio_taps_vs_keys/%s: %.2f\n", n, taps / keys);
        if (keys > 0.0 && fingers > 0.0) std::printf("ratio_fingers_vs_keys/%s: %.2f\n", n, fingers / keys);
    }
    return 0;
}
