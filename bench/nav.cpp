// Walkable meshes and agents on a 100 m x 100 m floor with 20 boxes standing on it. Building the mesh (gathering the
// colliders, then Recast and Detour) beside the cost of an unchanged scene loaded again (gathering, then a hit in the
// build cache); one path across the floor; and 64 agents following paths for one frame beside 64 agents standing
// (the cost of an agent without work). Ratios are printed after the table.
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/World.h"
#include "engine/nav/MeshCache.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/StaticGeometry.h"
#include "engine/nav/WalkMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int BOXES = 20;
constexpr int AGENTS = 64;
constexpr float DT = 1.0f / 60.0f;

// Deterministic numbers, the same on every machine.
class Numbers {
public:
    float Next(float lo, float hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

private:
    std::uint64_t state_ = 7;
};

struct Yard {
    eng::World world;
    Numbers numbers;

    Yard() {
        world.GetLog().SetEcho(false);
        Box({0, -0.5f, 0}, {100, 1, 100});
        for (int i = 0; i < BOXES; ++i) {
            const float w = numbers.Next(2, 6), d = numbers.Next(2, 6), h = numbers.Next(1, 3);
            Box({numbers.Next(-40, 40), h / 2, numbers.Next(-40, 40)}, {w, h, d});
        }
    }
    void Box(eng::Vector3 at, eng::Vector3 size) {
        eng::SceneObject& o = world.CreateObject("box");
        o.GetTransform().SetPosition(at);
        o.AddComponent<eng::BoxCollider>().size = size;
    }
    eng::nav::BuildInput Gather() const {
        eng::nav::BuildInput input;
        eng::nav::GatherStaticGeometry(world, eng::ALL_LAYERS, input);
        return input;
    }
    /// A point on the floor away from its edges.
    eng::Vector3 Somewhere() { return {numbers.Next(-45, 45), 0, numbers.Next(-45, 45)}; }
};

void BM_BuildMesh(benchmark::State& state) {
    Yard yard;
    for (auto _ : state) {
        std::string error;
        auto mesh = eng::nav::WalkMesh::Build(yard.Gather(), {}, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_BuildMesh);

void BM_UnchangedSceneFromCache(benchmark::State& state) {
    Yard yard;
    std::string error;
    eng::nav::MeshCache::Shared().Get(yard.Gather(), {}, error);
    for (auto _ : state) {
        auto mesh = eng::nav::MeshCache::Shared().Get(yard.Gather(), {}, error);
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["builds"] = eng::nav::MeshCache::Shared().Builds();
}
BENCHMARK(BM_UnchangedSceneFromCache);

void BM_PathAcross(benchmark::State& state) {
    Yard yard;
    std::string error;
    auto mesh = eng::nav::WalkMesh::Build(yard.Gather(), {}, error);
    eng::nav::Path path;
    std::vector<std::pair<eng::Vector3, eng::Vector3>> trips;
    for (int i = 0; i < 64; ++i)
        trips.emplace_back(yard.Somewhere(), yard.Somewhere());
    std::size_t next = 0, corners = 0;
    for (auto _ : state) {
        const auto& trip = trips[next++ % trips.size()];
        benchmark::DoNotOptimize(mesh->CalculatePath(trip.first, trip.second, path));
        corners += path.corners.size();
    }
    state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathAcross);

/// 64 agents on the yard's mesh; `moving` ones walk to one random point after another.
void Agents(benchmark::State& state, bool moving) {
    Yard yard;
    eng::nav::Navigation navigation(yard.world);
    std::string error;
    navigation.SetMesh(eng::nav::WalkMesh::Build(yard.Gather(), {}, error));
    std::vector<eng::nav::NavAgent*> agents;
    for (int i = 0; i < AGENTS; ++i) {
        eng::SceneObject& o = yard.world.CreateObject("agent");
        o.GetTransform().SetPosition(yard.Somewhere());
        // Stepped by hand below (the World is not stepped), so the frame's other work is not timed.
        agents.push_back(&o.AddComponent<eng::nav::NavAgent>());
    }
    int replans = 0;
    for (auto _ : state) {
        for (eng::nav::NavAgent* agent : agents) {
            if (moving && !agent->HasPath()) {
                agent->SetDestination(yard.Somewhere());
                ++replans;
            }
            agent->Step(DT);
        }
    }
    state.counters["agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * AGENTS,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["replans"] = replans;
}

void BM_AgentsFollowing(benchmark::State& state) {
    Agents(state, true);
}
BENCHMARK(BM_AgentsFollowing);

void BM_AgentsStanding(benchmark::State& state) {
    Agents(state, false);
}
BENCHMARK(BM_AgentsStanding);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios (100 m x 100 m floor, 20 boxes; 64 agents)\n");
    reporter.PrintRatio("mesh built / unchanged scene served from the cache", "BM_BuildMesh",
                        "BM_UnchangedSceneFromCache");
    reporter.PrintRatio("64 agents following paths / 64 standing, one frame", "BM_AgentsFollowing",
                        "BM_AgentsStanding");
}
