// Characters walking with their locomotion and capsule controllers on a ground plane among 1,000 static boxes that
// they do not reach: N of them (1, 8, 64, 256), each a Character whose locomotion moves its controller once a frame.
// Two ways of walking: the Directional system, turned round every second, and the Target system (what zombies
// use), given the other end of its beat each time it arrives. Each iteration is one frame of the World (one fixed
// step at 50 Hz every few frames, and the contact step). The peer is the same frame with bare controllers, each
// moved once a frame by a behaviour of its own: the cost of the controller alone, so the ratio is what the
// character adds. Reported: microseconds per character per frame, and allocations per frame once walking
// (should be 0).
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "framework/characters/Character.h"
#include "framework/characters/LocomotionSystemTarget.h"
#include "framework/characters/RegisterCharactersTypes.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tavrin::Characters::Character;
using Tavrin::Characters::LocomotionSystemTarget;

constexpr float DT = 1.0f / 60.0f;
constexpr int OBSTACLES = 1000;
constexpr float SPACING = 3.0f;
constexpr int TURN_EVERY = 60; // frames between turns of the directional walkers
constexpr float BEAT = 2.0f;   // metres between the two ends of a target walker's beat
constexpr float PACE = 0.05f;  // metres a frame of a bare controller: 3 m/s
constexpr float PULL = 0.16f;  // the downward part of a grounded controller's move (9.8 m/s)

enum class Walk { Directional, Target, BareController };

// Keeps its character walking: turned round every second, or sent to the other end of its beat on arrival.
class Pacer final : public eng::Behavior {
public:
    Character* character = nullptr;
    eng::CharacterController* controller = nullptr;
    Walk walk = Walk::Directional;
    eng::Vector3 home;
    int frame = 0;
    bool out = false;

    void OnUpdate() override {
        const bool turn = frame++ % TURN_EVERY == 0;
        const float dir = (frame / TURN_EVERY) % 2 == 0 ? 1.0f : -1.0f;
        switch (walk) {
        case Walk::Directional:
            if (turn) character->characterLocomotion.SetDirectionalDirection({dir, 0, 0});
            break;
        case Walk::Target: {
            const auto* target =
                static_cast<const LocomotionSystemTarget*>(character->characterLocomotion.CurrentLocomotionSystem());
            if (target->move) break;
            out = !out;
            character->characterLocomotion.SetTarget(home + eng::Vector3{out ? BEAT : 0.0f, 0, 0}, nullptr, 0.0f);
            break;
        }
        case Walk::BareController:
            controller->Move({PACE * dir, -PULL, 0});
            break;
        }
    }
};

eng::Vector3 WalkerStart(int i) {
    return {SPACING * static_cast<float>(i % 16), 0.0f, SPACING * static_cast<float>(i / 16)};
}
eng::Vector3 ObstacleAt(int i) {
    return {-100.0f + 4.0f * static_cast<float>(i % 50), 0.5f, 100.0f + 4.0f * static_cast<float>(i / 50)};
}

struct Yard {
    eng::World world;
    std::unique_ptr<eng::PhysicsWorld> physics;

    Yard(int walkers, Walk walk) {
        Tavrin::RegisterCharactersTypes();
        world.GetLog().SetEcho(false);
        physics = std::make_unique<eng::PhysicsWorld>(world);
        eng::SceneObject& ground = world.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().size = {400, 1, 400};
        for (int i = 0; i < OBSTACLES; ++i) {
            eng::SceneObject& o = world.CreateObject("obstacle");
            o.GetTransform().SetPosition(ObstacleAt(i));
            o.AddComponent<eng::BoxCollider>();
        }
        for (int i = 0; i < walkers; ++i) {
            eng::SceneObject& o = world.CreateObject("walker");
            o.GetTransform().SetPosition(WalkerStart(i));
            auto& c = o.AddComponent<eng::CharacterController>();
            c.center = {0, 1.0f + c.skinWidth, 0};
            auto& pacer = o.AddComponent<Pacer>();
            pacer.controller = &c;
            pacer.walk = walk;
            pacer.home = WalkerStart(i);
            if (walk == Walk::BareController) continue;
            pacer.character = &o.AddComponent<Character>();
            if (walk == Walk::Target) pacer.character->characterLocomotion.Stop();
        }
        for (int i = 0; i < 2 * TURN_EVERY + 5; ++i)
            world.Step(DT); // built, walking, every capacity grown
    }
};

void Run(benchmark::State& state, Walk walk) {
    const int walkers = static_cast<int>(state.range(0));
    Yard yard(walkers, walk);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        yard.world.Step(DT);
    state.counters["character"] = benchmark::Counter(static_cast<double>(state.iterations()) * walkers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
}

void BM_CharactersDirectional(benchmark::State& state) {
    Run(state, Walk::Directional);
}
void BM_CharactersTarget(benchmark::State& state) {
    Run(state, Walk::Target);
}
void BM_BareControllers(benchmark::State& state) {
    Run(state, Walk::BareController);
}
BENCHMARK(BM_CharactersDirectional)->Arg(1)->Arg(8)->Arg(64)->Arg(256);
BENCHMARK(BM_CharactersTarget)->Arg(1)->Arg(8)->Arg(64)->Arg(256);
BENCHMARK(BM_BareControllers)->Arg(1)->Arg(8)->Arg(64)->Arg(256);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios of a frame of N walking characters to a frame of N bare controllers moved as often\n");
    for (int n : {1, 8, 64, 256}) {
        const std::string arg = "/" + std::to_string(n);
        reporter.PrintRatio("directional, N = " + std::to_string(n), "BM_CharactersDirectional" + arg,
                            "BM_BareControllers" + arg);
        reporter.PrintRatio("target, N = " + std::to_string(n), "BM_CharactersTarget" + arg,
                            "BM_BareControllers" + arg);
    }
}
