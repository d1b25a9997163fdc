// The contact step at 1,000 overlapping pairs: 1,000 kinematic spheres, each inside a trigger box of its own, among
// 10,000 static boxes that touch nothing. Each iteration is one frame of one fixed step, the pairs found and compared
// with the last step's (1,000 stays); with the spheres still, moving a little inside their boxes, and still with a
// behaviour on every box that takes the stays. The peers are Bullet's own passes over the same objects in a collision
// world of its own: its broadphase pairs alone (bounds that overlap, no exact test), and its full contact pass (the
// pairs, then its narrow phase, which for a sphere deep inside a box is GJK and EPA). The frame of the same World
// without a physics world shows what the rest of the frame costs. Allocations per step should be 0.
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactHooks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int PAIRS = 1000;
constexpr int BYSTANDERS = 10000;
constexpr float DT = 1.0f / 60.0f;

// Counts the stays it is told of.
class StayCounter final : public eng::Behavior, public eng::ContactHooks {
public:
    void OnTriggerStay(eng::Collider&) override { ++stays; }
    std::uint64_t stays = 0;
};

// Trigger boxes 2 m wide on a grid 4 m apart, a sphere of radius 0.5 inside each; the bystanders on a grid of
// their own, far off.
struct Scene {
    eng::World world;
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::vector<eng::Transform*> spheres;
    std::vector<eng::BoxCollider*> volumes;
    std::vector<eng::BoxCollider*> bystanders;

    Scene(bool withPhysics, bool withHooks) {
        world.GetLog().SetEcho(false);
        world.SetFixedDeltaTime(DT);
        if (withPhysics) physics = std::make_unique<eng::PhysicsWorld>(world);
        for (int i = 0; i < PAIRS; ++i) {
            const eng::Vector3 at = Cell(i, 0.0f);
            eng::SceneObject& volume = world.CreateObject("volume");
            volume.GetTransform().SetPosition(at);
            auto& box = volume.AddComponent<eng::BoxCollider>();
            box.size = {2, 2, 2};
            box.isTrigger = true;
            volumes.push_back(&box);
            if (withHooks) volume.AddComponent<StayCounter>();
            eng::SceneObject& sphere = world.CreateObject("sphere");
            sphere.GetTransform().SetPosition(at);
            sphere.AddComponent<eng::SphereCollider>().radius = 0.5f;
            sphere.AddComponent<eng::RigidBody>().isKinematic = true;
            spheres.push_back(&sphere.GetTransform());
        }
        for (int i = 0; i < BYSTANDERS; ++i) {
            eng::SceneObject& o = world.CreateObject("bystander");
            o.GetTransform().SetPosition(Cell(i, 500.0f));
            bystanders.push_back(&o.AddComponent<eng::BoxCollider>());
        }
        for (int i = 0; i < 3; ++i)
            world.Step(DT); // built, first frames done, pairs entered
    }

    static eng::Vector3 Cell(int i, float z) { return {4.0f * static_cast<float>(i % 32), 0.0f, z + 4.0f * (i / 32)}; }
};

void Report(benchmark::State& state, std::uint64_t allocs, const eng::PhysicsWorld* physics) {
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
    if (physics) state.counters["pairs"] = static_cast<double>(physics->ContactCount());
}

void BM_ContactStep(benchmark::State& state) {
    Scene scene(true, false);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        scene.world.Step(DT);
    Report(state, allocs, scene.physics.get());
}
BENCHMARK(BM_ContactStep);

// Each sphere moves 1 cm up or down in its box every frame: every sphere is rebuilt before its pairs are found.
void BM_ContactStepMoving(benchmark::State& state) {
    Scene scene(true, false);
    std::size_t frame = 0;
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state) {
        const float dy = (frame++ & 1) ? 0.01f : -0.01f;
        for (eng::Transform* t : scene.spheres)
            t->SetPosition(t->Position() + eng::Vector3{0, dy, 0});
        scene.world.Step(DT);
    }
    Report(state, allocs, scene.physics.get());
}
BENCHMARK(BM_ContactStepMoving);

void BM_ContactStepWithHooks(benchmark::State& state) {
    Scene scene(true, true);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        scene.world.Step(DT);
    Report(state, allocs, scene.physics.get());
}
BENCHMARK(BM_ContactStepWithHooks);

void BM_FrameWithoutPhysics(benchmark::State& state) {
    Scene scene(false, true);
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state)
        scene.world.Step(DT);
    Report(state, allocs, nullptr);
}
BENCHMARK(BM_FrameWithoutPhysics);

btVector3 Bt(eng::Vector3 v) {
    return {v.x, v.y, v.z};
}

// The same objects in a Bullet collision world of its own: the spheres kinematic, the boxes static, the volumes
// without contact response; one contact pass per step.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape volumeShape{btVector3(1, 1, 1)};
    btBoxShape bystanderShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> spheres;

    RawScene() {
        // Bounds of static objects are not brought up to date every step; they sleep.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < PAIRS; ++i) {
            const btVector3 at = Bt(Scene::Cell(i, 0.0f));
            btCollisionObject& volume = Add(volumeShape, at, btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            volume.setCollisionFlags(volume.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            btCollisionObject& sphere = Add(sphereShape, at, btBroadphaseProxy::KinematicFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter);
            sphere.setCollisionFlags(sphere.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            spheres.push_back(&sphere);
        }
        for (int i = 0; i < BYSTANDERS; ++i)
            Add(bystanderShape, Bt(Scene::Cell(i, 500.0f)), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (int i = 0; i < 3; ++i)
            world.performDiscreteCollisionDetection();
    }
    ~RawScene() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            world.removeCollisionObject(it->get());
    }
    btCollisionObject& Add(btCollisionShape& shape, const btVector3& at, int group, int mask) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(&shape);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (group == btBroadphaseProxy::StaticFilter) o.setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&o, group, mask);
        return o;
    }
    // The pairs whose manifold has a contact point: what a contact report would walk.
    int Touching() {
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        return n;
    }
};

void BM_ContactStepRawBullet(benchmark::State& state) {
    RawScene raw;
    const std::uint64_t allocs = bench::AllocCount();
    int touching = 0;
    for (auto _ : state) {
        raw.world.performDiscreteCollisionDetection();
        touching = raw.Touching();
        benchmark::DoNotOptimize(touching);
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
    state.counters["pairs"] = touching;
}
BENCHMARK(BM_ContactStepRawBullet);

void BM_ContactStepMovingRawBullet(benchmark::State& state) {
    RawScene raw;
    std::size_t frame = 0;
    int touching = 0;
    for (auto _ : state) {
        const float dy = (frame++ & 1) ? 0.01f : -0.01f;
        for (btCollisionObject* o : raw.spheres)
            o->getWorldTransform().getOrigin() += btVector3(0, dy, 0);
        raw.world.performDiscreteCollisionDetection();
        touching = raw.Touching();
        benchmark::DoNotOptimize(touching);
    }
    state.counters["pairs"] = touching;
}
BENCHMARK(BM_ContactStepMovingRawBullet);

// Bullet's broadphase pairs only: bounds brought up to date, overlapping pairs found.
void BM_ContactPairsRawBullet(benchmark::State& state) {
    RawScene raw;
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state) {
        raw.world.updateAabbs();
        raw.broadphase.calculateOverlappingPairs(&raw.dispatcher);
        benchmark::DoNotOptimize(raw.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
    state.counters["pairs"] = raw.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_ContactPairsRawBullet);

void BM_ContactPairsMovingRawBullet(benchmark::State& state) {
    RawScene raw;
    std::size_t frame = 0;
    for (auto _ : state) {
        const float dy = (frame++ & 1) ? 0.01f : -0.01f;
        for (btCollisionObject* o : raw.spheres)
            o->getWorldTransform().getOrigin() += btVector3(0, dy, 0);
        raw.world.updateAabbs();
        raw.broadphase.calculateOverlappingPairs(&raw.dispatcher);
        benchmark::DoNotOptimize(raw.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    state.counters["pairs"] = raw.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_ContactPairsMovingRawBullet);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratios to Bullet's broadphase pairs (1,000 overlapping pairs among 12,000 colliders)\n");
    reporter.PrintRatio("frame with the contact step / Bullet's pairs", "BM_ContactStep", "BM_ContactPairsRawBullet");
    reporter.PrintRatio("the same, every sphere moving", "BM_ContactStepMoving", "BM_ContactPairsMovingRawBullet");
    reporter.PrintRatio("the same, 1,000 stays taken by behaviours", "BM_ContactStepWithHooks",
                        "BM_ContactPairsRawBullet");
    reporter.PrintRatio("frame without physics / Bullet's pairs", "BM_FrameWithoutPhysics", "BM_ContactPairsRawBullet");
    std::printf("\nratios to Bullet's full contact pass (its pairs and narrow phase)\n");
    reporter.PrintRatio("frame with the contact step / Bullet's pass", "BM_ContactStep", "BM_ContactStepRawBullet");
    reporter.PrintRatio("the same, every sphere moving", "BM_ContactStepMoving", "BM_ContactStepMovingRawBullet");
}
