#include "bench/support/AllocCounter.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/EventDispatchManager.h"
#include "framework/core/RegisterEventTypes.h"

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int DISPATCHES = 100; // per iteration, so the allocation counter is read rarely
const std::string NAME = "enemy-shot";

/// The work each listener does: count the call.
struct Counter {
    std::uint64_t calls = 0;
    void OnEvent(eng::SceneObject*) { ++calls; }
};

/// Other names in every peer's map, so a lookup is not into a one-entry map.
std::vector<std::string> OtherNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i)
        names.push_back("other-event-" + std::to_string(i));
    return names;
}

void Report(benchmark::State& state, std::uint64_t allocs) {
    const double dispatches = static_cast<double>(state.iterations()) * DISPATCHES;
    state.counters["allocs_per_dispatch"] = static_cast<double>(allocs) / dispatches;
    state.SetItemsProcessed(state.iterations() * DISPATCHES);
}

/// The bus: `name` as written (normalised already, or needing the change).
void Bus(benchmark::State& state, const std::string& name) {
    eng::World world;
    world.GetLog().SetEcho(false);
    Tavrin::RegisterEventTypes();
    Tavrin::Core::EventDispatchManager& bus = *Tavrin::Core::EventDispatchManager::Instance();
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Counter sink;
    for (const std::string& other : OtherNames())
        bus.Subscribe(other, Tavrin::Core::EventCallback(&sink, &Counter::OnEvent));
    for (Counter& c : counters)
        bus.Subscribe(NAME, Tavrin::Core::EventCallback(&c, &Counter::OnEvent));
    bus.Dispatch(name, nullptr);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < DISPATCHES; ++i)
            bus.Dispatch(name, nullptr);
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}

void BM_Bus(benchmark::State& state) {
    Bus(state, NAME);
}
BENCHMARK(BM_Bus)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

void BM_BusNameToNormalise(benchmark::State& state) {
    Bus(state, " Enemy Shot");
}
BENCHMARK(BM_BusNameToNormalise)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

/// One multicast event without a name lookup: `state.range(0)` listeners, each a lambda, or (with
/// `bound`) each skipped once a scene object is destroyed.
void Event(benchmark::State& state, bool bound) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::SceneObject& owner = world.CreateObject("Owner");
    eng::Event<eng::SceneObject*> event;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& c : counters) {
        auto fn = [&c](eng::SceneObject* o) { c.OnEvent(o); };
        if (bound)
            event.Add(owner, fn);
        else
            event.Add(fn);
    }
    event.Invoke(nullptr);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < DISPATCHES; ++i)
            event.Invoke(nullptr);
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}

void BM_Event(benchmark::State& state) {
    Event(state, false);
}
BENCHMARK(BM_Event)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

void BM_EventBoundToObject(benchmark::State& state) {
    Event(state, true);
}
BENCHMARK(BM_EventBoundToObject)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

/// Peer of the plain event: a vector of std::function called in a loop.
void BM_EventPeerFunctions(benchmark::State& state) {
    std::vector<std::function<void(eng::SceneObject*)>> listeners;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& c : counters)
        listeners.emplace_back([&c](eng::SceneObject* o) { c.OnEvent(o); });
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < DISPATCHES; ++i)
            for (const auto& f : listeners)
                f(nullptr);
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}
BENCHMARK(BM_EventPeerFunctions)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

/// Peer: the least a named multicast can do, one map lookup and a vector of std::function.
void BM_VectorOfFunctions(benchmark::State& state) {
    std::unordered_map<std::string, std::vector<std::function<void(eng::SceneObject*)>>> events;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Counter sink;
    for (const std::string& other : OtherNames())
        events[other].emplace_back([&sink](eng::SceneObject* o) { sink.OnEvent(o); });
    auto& listeners = events[NAME];
    for (Counter& c : counters)
        listeners.emplace_back([&c](eng::SceneObject* o) { c.OnEvent(o); });
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < DISPATCHES; ++i) {
            auto it = events.find(NAME);
            if (it == events.end()) continue;
            for (const auto& f : it->second)
                f(nullptr);
        }
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}
BENCHMARK(BM_VectorOfFunctions)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

/// Peer: a map of Boost.Signals2 signals (safe against changes during a call, like the bus).
void BM_Signals2(benchmark::State& state) {
    using Signal = boost::signals2::signal<void(eng::SceneObject*)>;
    std::unordered_map<std::string, std::unique_ptr<Signal>> events;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Counter sink;
    for (const std::string& other : OtherNames()) {
        events[other] = std::make_unique<Signal>();
        events[other]->connect([&sink](eng::SceneObject* o) { sink.OnEvent(o); });
    }
    events[NAME] = std::make_unique<Signal>();
    for (Counter& c : counters)
        events[NAME]->connect([&c](eng::SceneObject* o) { c.OnEvent(o); });
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < DISPATCHES; ++i) {
            auto it = events.find(NAME);
            if (it == events.end()) continue;
            (*it->second)(nullptr);
        }
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs);
}
BENCHMARK(BM_Signals2)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

} // namespace

// Besides Google Benchmark's own output, prints for each listener count the bus's time as a ratio of the
// vector of std::function (goal: <= 2) and Boost.Signals2's time as a ratio of the bus's (goal: >= 3); then the
// engine's event against a plain loop over a vector of std::function.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    for (const char* n : {"0", "1", "4", "16"}) {
        const std::string suffix = std::string("/") + n;
        const double bus = reporter.Time("BM_Bus" + suffix);
        const double normalise = reporter.Time("BM_BusNameToNormalise" + suffix);
        const double functions = reporter.Time("BM_VectorOfFunctions" + suffix);
        const double signals = reporter.Time("BM_Signals2" + suffix);
        if (bus > 0.0 && functions > 0.0) std::printf("ratio_bus_vs_functions/%s: %.2f\n", n, bus / functions);
        if (normalise > 0.0 && functions > 0.0)
            std::printf("ratio_bus_name_to_normalise_vs_functions/%s: %.2f\n", n, normalise / functions);
        if (bus > 0.0 && signals > 0.0) std::printf("ratio_signals2_vs_bus/%s: %.2f\n", n, signals / bus);
        const double event = reporter.Time("BM_Event" + suffix);
        const double eventBound = reporter.Time("BM_EventBoundToObject" + suffix);
        const double eventPeer = reporter.Time("BM_EventPeerFunctions" + suffix);
        if (event > 0.0 && eventPeer > 0.0) std::printf("ratio_event_vs_functions/%s: %.2f\n", n, event / eventPeer);
        if (eventBound > 0.0 && eventPeer > 0.0)
            std::printf("ratio_event_bound_vs_functions/%s: %.2f\n", n, eventBound / eventPeer);
    }
    return 0;
}
