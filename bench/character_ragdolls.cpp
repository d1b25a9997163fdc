// 16 zombie characters (a Character, its animator and a CharacterRagdoll on a 1.8 m Humanoid with its limb shapes)
// shot where they stand and left to settle on a ground plane, among 1,000 static boxes they do not reach, as in
// bench/ragdolls.cpp. Each iteration is one frame of one fixed step of 0.02 s; the zombies are stood up afresh and
// shot again every 100 steps (2 s, most of the way to rest), untimed, and the first step after the shot (which
// builds the bodies) is left out. The peer is the same scene with the same eleven bodies a zombie released by
// hand, the ragdoll components off: what the ragdoll adds to the physics is its late step (the character's root
// following the hips and turning with the body). Reported: microseconds per step and allocations per step.
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/CharacterRagdoll.h"
#include "framework/characters/RegisterCharactersTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Tavrin::Characters::CharacterRagdoll;

constexpr float STEP = 0.02f;
constexpr int ZOMBIES = 16;
constexpr int SETTLE_STEPS = 100;
constexpr int OBSTACLES = 1000;

eng::Vector3 ZombieAt(int d) {
    return {3.0f * static_cast<float>(d % 4), 0.0f, 3.0f * static_cast<float>(d / 4)};
}
eng::Vector3 ObstacleAt(int i) {
    return {-100.0f + 4.0f * static_cast<float>(i % 50), 0.5f, 100.0f + 4.0f * static_cast<float>(i / 50)};
}

struct Yard {
    eng::World world;
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::vector<Tavrin::Characters::Character*> characters;

    Yard() {
        Tavrin::RegisterCharactersTypes();
        world.GetLog().SetEcho(false);
        world.SetFixedDeltaTime(STEP);
        physics = std::make_unique<eng::PhysicsWorld>(world);
        eng::SceneObject& ground = world.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().size = {400, 1, 400};
        for (int i = 0; i < OBSTACLES; ++i) {
            eng::SceneObject& o = world.CreateObject("obstacle");
            o.GetTransform().SetPosition(ObstacleAt(i));
            o.AddComponent<eng::BoxCollider>();
        }
        for (int d = 0; d < ZOMBIES; ++d) {
            eng::SceneObject& root = world.CreateObject("zombie");
            root.SetActive(false);
            root.GetTransform().SetPositionAndRotation(ZombieAt(d), eng::Quaternion::Euler(0, 37.0f * d, 0));
            auto& capsule = root.AddComponent<eng::CapsuleCollider>();
            capsule.center = {0, 1, 0};
            capsule.radius = 0.35f;
            eng::SceneObject& model = world.CreateObject("model");
            model.GetTransform().SetParent(&root.GetTransform(), false);
            auto& animator = model.AddComponent<eng::Animator>();
            model.AddComponent<eng::Humanoid>();
            root.AddComponent<Tavrin::Characters::CharacterAnimator>().animator = eng::Ref<eng::Animator>(&animator);
            characters.push_back(&root.AddComponent<Tavrin::Characters::Character>());
            root.AddComponent<CharacterRagdoll>();
            root.SetActive(true);
        }
        world.Step(STEP); // the bones are built in the first frame
    }

    void Shoot() {
        for (auto* c : characters)
            c->SetRagdoll(true, false);
    }

    /// The same bodies let go without the ragdoll: physics alone.
    void Release() {
        for (auto* c : characters) {
            auto* ragdoll = c->Object().GetComponent<CharacterRagdoll>();
            for (const auto& bone : ragdoll->Bones()) {
                bone.rigidbody->SetKinematic(false);
                bone.collider->SetEnabled(true);
            }
            ragdoll->SetEnabled(false);
            ragdoll->Bones()[0].anchor->Parent()->SetParent(nullptr, true);
        }
    }
};

void Report(benchmark::State& state, std::uint64_t allocs, std::int64_t steps) {
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
}

template <bool ragdoll> void Settle(benchmark::State& state) {
    std::unique_ptr<Yard> yard;
    std::uint64_t allocs = 0;
    int step = 0;
    for (auto _ : state) {
        if (step % SETTLE_STEPS == 0) {
            state.PauseTiming();
            yard.reset();
            yard = std::make_unique<Yard>();
            if (ragdoll)
                yard->Shoot();
            else
                yard->Release();
            yard->world.Step(STEP); // the bodies enter the simulation
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::AllocCount();
        yard->world.Step(STEP);
        allocs += bench::AllocCount() - before;
        ++step;
    }
    Report(state, allocs, state.iterations());
    state.counters["bodies"] = static_cast<double>(yard->physics->SimulatedBodyCount());
}

void BM_CharacterRagdollsSettle(benchmark::State& state) {
    Settle<true>(state);
}
BENCHMARK(BM_CharacterRagdollsSettle);

void BM_ReleasedBodiesSettle(benchmark::State& state) {
    Settle<false>(state);
}
BENCHMARK(BM_ReleasedBodiesSettle);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratio of a fixed step with 16 settling character ragdolls to the same bodies released by hand\n");
    reporter.PrintRatio("ragdolls / bodies alone", "BM_CharacterRagdollsSettle", "BM_ReleasedBodiesSettle");
}
