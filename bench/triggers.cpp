#include "bench/support/AllocCounter.h"
#include "framework/core/Actions.h"
#include "framework/core/EventDispatchManager.h"
#include "framework/core/IAction.h"
#include "framework/core/IActionsList.h"
#include "framework/core/RegisterEventTypes.h"
#include "framework/scripting/IgniterEventReceive.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/ActivationHold.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int FIRINGS = 100; // per iteration, so the allocation counter is read rarely
constexpr float DT = 1.0f / 60.0f;

/// What the script does on each firing, three small things: count, add, remember the invoker.
struct Effects {
    std::uint64_t count = 0;
    std::uint64_t sum = 0;
    eng::SceneObject* last = nullptr;
};

/// An instant action doing one of the three things.
class EffectAction : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    Effects* effects = nullptr;
    int which = 0;

    bool InstantExecute(eng::SceneObject* target, Tavrin::Core::ActionArray&, int) override {
        switch (which) {
        case 0:
            ++effects->count;
            break;
        case 1:
            effects->sum += 3;
            break;
        default:
            effects->last = target;
            break;
        }
        return true;
    }
};

/// The same three things written by hand, subscribed to the bus directly.
struct Handler {
    Effects* effects = nullptr;
    void OnEvent(eng::SceneObject* invoker) {
        ++effects->count;
        effects->sum += 3;
        effects->last = invoker;
    }
};

void Report(benchmark::State& state, std::uint64_t allocs, const Effects& effects) {
    const double firings = static_cast<double>(state.iterations()) * FIRINGS;
    state.counters["allocs_per_firing"] = static_cast<double>(allocs) / firings;
    state.SetItemsProcessed(state.iterations() * FIRINGS);
    benchmark::DoNotOptimize(effects.sum);
}

/// "enemy-shot" dispatched on the bus reaches an event igniter, whose trigger runs an Actions list of three
/// instant actions.
void BM_TriggerOnNamedEvent(benchmark::State& state) {
    eng::World world;
    world.GetLog().SetEcho(false);
    Tavrin::RegisterEventTypes();
    Effects effects;

    eng::SceneObject& script = world.CreateObject("script");
    auto& actions = script.AddComponent<Tavrin::Core::Actions>();
    for (int i = 0; i < 3; ++i) {
        auto& action = script.AddComponent<EffectAction>();
        action.effects = &effects;
        action.which = i;
        actions.actionsList->actions.emplace_back(&action);
    }
    eng::SceneObject& object = world.CreateObject("trigger");
    {
        eng::ActivationHold hold(world);
        auto& trigger = object.AddComponent<Tavrin::Core::Trigger>();
        auto& igniter = object.AddComponent<Tavrin::Core::IgniterEventReceive>();
        igniter.eventName = "enemy-shot";
        igniter.SetEnabled(false);
        igniter.Setup(trigger);
        trigger.igniters.Add(Tavrin::Core::Trigger::ALL_PLATFORMS_KEY, eng::Ref<Tavrin::Core::Igniter>(&igniter));
        trigger.items.emplace_back(actions);
    }
    world.Activate(object);
    world.Step(DT);
    Tavrin::Core::EventDispatchManager& bus = *Tavrin::Core::EventDispatchManager::Instance();
    bus.Dispatch("enemy-shot", &script);
    if (effects.count != 1) state.SkipWithError("the trigger did not fire");

    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < FIRINGS; ++i)
            bus.Dispatch("enemy-shot", &script);
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs, effects);
}
BENCHMARK(BM_TriggerOnNamedEvent);

/// Peer: the same dispatch reaching a C++ handler that does the three things itself.
void BM_HandlerOnNamedEvent(benchmark::State& state) {
    eng::World world;
    world.GetLog().SetEcho(false);
    Tavrin::RegisterEventTypes();
    Effects effects;
    Handler handler{&effects};
    eng::SceneObject& invoker = world.CreateObject("script");
    Tavrin::Core::EventDispatchManager& bus = *Tavrin::Core::EventDispatchManager::Instance();
    bus.Subscribe("enemy-shot", Tavrin::Core::EventCallback(&handler, &Handler::OnEvent));
    bus.Dispatch("enemy-shot", &invoker);

    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocCount();
        for (int i = 0; i < FIRINGS; ++i)
            bus.Dispatch("enemy-shot", &invoker);
        allocs += bench::AllocCount() - before;
        benchmark::ClobberMemory();
    }
    Report(state, allocs, effects);
}
BENCHMARK(BM_HandlerOnNamedEvent);

} // namespace

// Besides Google Benchmark's own output, prints the scripted path's time as a ratio of the hand-written handler's.
int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("trigger with three instant actions vs a C++ handler", "BM_TriggerOnNamedEvent",
                        "BM_HandlerOnNamedEvent");
    return 0;
}
