// Character controllers walking on a ground plane among 1,000 static boxes that they do not reach: N of them
// (1, 8, 64, 256), each doing one Move a frame from a behaviour's update, as locomotion does: level steps with a
// pull downwards, walking to and fro. Each iteration is one frame of the World (one fixed step at 50 Hz every few
// frames, and the contact step). The peer is the same work done straight on a Bullet collision world of the
// same objects: per walker two capsule sweeps (across, then down) and the move of its object's bounds, which is
// what a Move on level ground costs at the least. Reported: microseconds per controller per move, and
// allocations per frame once walking (should be 0).
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int OBSTACLES = 1000;
constexpr float SPACING = 3.0f;
constexpr float PACE = 0.05f;  // metres a frame: 3 m/s
constexpr float PULL = 0.16f;  // the downward part of a grounded walker's move (9.8 m/s)
constexpr int TURN_EVERY = 60; // frames between turns

// Walks its controller to and fro.
class Walker final : public eng::Behavior {
public:
    eng::CharacterController* controller = nullptr;
    int frame = 0;
    void OnUpdate() override {
        const float dir = (frame++ / TURN_EVERY) % 2 == 0 ? 1.0f : -1.0f;
        controller->Move({PACE * dir, -PULL, 0});
    }
};

eng::Vector3 WalkerStart(int i) {
    return {SPACING * static_cast<float>(i % 16), 0.08f, SPACING * static_cast<float>(i / 16)};
}
eng::Vector3 ObstacleAt(int i) {
    return {-100.0f + 4.0f * static_cast<float>(i % 50), 0.5f, 100.0f + 4.0f * static_cast<float>(i / 50)};
}

struct Yard {
    eng::World world;
    std::unique_ptr<eng::PhysicsWorld> physics;

    explicit Yard(int walkers) {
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
            c.center = {0, 1, 0};
            o.AddComponent<Walker>().controller = &c;
        }
        for (int i = 0; i < 2 * TURN_EVERY + 5; ++i)
            world.Step(DT); // built, walking, every capacity grown
    }
};

void PerMove(benchmark::State& state, int walkers) {
    state.counters["move"] = benchmark::Counter(static_cast<double>(state.iterations()) * walkers,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ControllerMoves(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    Yard yard(walkers);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        yard.world.Step(DT);
    PerMove(state, walkers);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllerMoves)->Arg(1)->Arg(8)->Arg(64)->Arg(256);

btVector3 Bt(eng::Vector3 v) {
    return {v.x, v.y, v.z};
}

// The same objects in a Bullet collision world of its own; each walker a capsule with its skin.
struct RawYard {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCapsuleShape capsule{0.58f, 1.0f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> walkers;
    int frame = 0;

    explicit RawYard(int count) {
        Add(groundShape, {0, -0.5f, 0});
        for (int i = 0; i < OBSTACLES; ++i)
            Add(boxShape, Bt(ObstacleAt(i)));
        for (int i = 0; i < count; ++i)
            walkers.push_back(&Add(capsule, Bt(WalkerStart(i) + eng::Vector3{0, 1, 0})));
    }
    ~RawYard() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            world.removeCollisionObject(it->get());
    }
    btCollisionObject& Add(btCollisionShape& shape, const btVector3& at) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(&shape);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        return o;
    }

    // Not its own capsule.
    struct Nearest final : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* self;
        Nearest(const btVector3& from, const btVector3& to, const btCollisionObject* s)
            : ClosestConvexResultCallback(from, to), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
    };
    btScalar Sweep(btCollisionObject& walker, const btVector3& by) {
        const btTransform from = walker.getWorldTransform();
        btTransform to = from;
        to.getOrigin() += by;
        Nearest nearest(from.getOrigin(), to.getOrigin(), &walker);
        world.convexSweepTest(&capsule, from, to, nearest);
        return nearest.m_closestHitFraction;
    }
    void Frame() {
        const float dir = (frame++ / TURN_EVERY) % 2 == 0 ? 1.0f : -1.0f;
        for (btCollisionObject* w : walkers) {
            const btVector3 across(PACE * dir, 0, 0), down(0, -PULL, 0);
            w->getWorldTransform().getOrigin() += across * Sweep(*w, across);
            w->getWorldTransform().getOrigin() += down * Sweep(*w, down);
            world.updateSingleAabb(w);
        }
    }
};

void BM_ControllerMovesRawBullet(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    RawYard raw(walkers);
    for (int i = 0; i < 5; ++i)
        raw.Frame();
    for (auto _ : state)
        raw.Frame();
    PerMove(state, walkers);
}
BENCHMARK(BM_ControllerMovesRawBullet)->Arg(1)->Arg(8)->Arg(64)->Arg(256);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios of a frame of N walking controllers to two raw Bullet sweeps per walker\n");
    for (int n : {1, 8, 64, 256}) {
        const std::string arg = "/" + std::to_string(n);
        reporter.PrintRatio("N = " + std::to_string(n), "BM_ControllerMoves" + arg,
                            "BM_ControllerMovesRawBullet" + arg);
    }
}
