// Ray casts through PhysicsWorld beside raw Bullet rayTest on the same collision world (1,000 static boxes, a
// fixed set of rays, three ways of hanging the boxes in the hierarchy), the per-query check of what moved (a read of
// the World's list of changed transforms) on its own, the once-a-frame look at every collider's fields, and a cast
// after one collider moved. Then a level of 100,000 boxes: building
// it after a load, a shot (a collider made, a cast, the collider gone), a cast after one box moved and a cast in
// a new frame, each beside a Bullet collision world of its own doing the same (objects added, one box's bounds
// updated in the tree, rayTest). Ratios are printed after the table; the goal for the cast through the wrapper
// is <= 1.1 x raw Bullet. On a busy machine run it with --benchmark_repetitions=5: the ratios then use the
// medians.
#include "bench/support/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int BOXES = 1000;
constexpr int RAYS = 256;
constexpr float RAY_LENGTH = 200.0f;

// Deterministic numbers, the same on every machine.
class Numbers {
public:
    float Next(float lo, float hi) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

private:
    std::uint64_t state_ = 42;
};

// How the boxes hang in the hierarchy.
enum Layout {
    AT_ROOT = 0,   // each box a root object
    PRIVATE_CHAIN, // each box under two parents of its own: the most transforms to look at per query
    SHARED_GROUPS, // under one level root and 20 groups, as a level's hierarchy usually is
};

// A level of static boxes, on level ground: 200 m square (wider for more boxes, at the same density), up to
// 12 m high.
struct Level {
    eng::World world;
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::vector<eng::Ray> rays;
    std::vector<eng::BoxCollider*> boxes;
    eng::SceneObject* levelRoot = nullptr;

    explicit Level(int layout = AT_ROOT, int count = BOXES) {
        world.GetLog().SetEcho(false);
        physics = std::make_unique<eng::PhysicsWorld>(world);
        Numbers n;
        levelRoot = &world.CreateObject("level");
        std::vector<eng::SceneObject*> groups;
        for (int g = 0; g < 20; ++g) {
            groups.push_back(&world.CreateObject("group"));
            groups.back()->GetTransform().SetParent(&levelRoot->GetTransform(), false);
        }
        const float half = 100.0f * std::sqrt(static_cast<float>(count) / BOXES);
        for (int i = 0; i < count; ++i) {
            eng::SceneObject* at = &world.CreateObject("box");
            if (layout == PRIVATE_CHAIN) {
                eng::SceneObject& parent = world.CreateObject("parent");
                eng::SceneObject& grandparent = world.CreateObject("grandparent");
                parent.GetTransform().SetParent(&grandparent.GetTransform(), false);
                at->GetTransform().SetParent(&parent.GetTransform(), false);
            } else if (layout == SHARED_GROUPS) {
                at->GetTransform().SetParent(&groups[static_cast<std::size_t>(i % 20)]->GetTransform(), false);
            }
            at->GetTransform().SetPosition({n.Next(-half, half), n.Next(0, 10), n.Next(-half, half)});
            at->GetTransform().SetRotation(eng::Quaternion::AngleAxis(n.Next(0, 360), eng::Vector3::up));
            auto& box = at->AddComponent<eng::BoxCollider>();
            box.size = {n.Next(0.5f, 4), n.Next(0.5f, 4), n.Next(0.5f, 4)};
            boxes.push_back(&box);
        }
        for (int i = 0; i < RAYS; ++i) {
            const eng::Vector3 from{n.Next(-half, half), n.Next(1, 2), n.Next(-half, half)};
            const eng::Vector3 to{n.Next(-half, half), n.Next(0, 6), n.Next(-half, half)};
            rays.emplace_back(from, to - from);
        }
        physics->SyncTransforms(); // built once, as after a scene load
    }
};

btVector3 Bt(eng::Vector3 v) {
    return {v.x, v.y, v.z};
}

void BM_RaycastWrapper(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0;
    const std::uint64_t allocs = bench::AllocCount();
    for (auto _ : state) {
        auto hit = level.physics->Raycast(level.rays[i++ % RAYS], RAY_LENGTH);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs_per_cast"] =
        static_cast<double>(bench::AllocCount() - allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastWrapper)->Arg(AT_ROOT)->Arg(PRIVATE_CHAIN)->Arg(SHARED_GROUPS);

void BM_RaycastRawBullet(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    btCollisionWorld& bullet = level.physics->BulletWorld();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const eng::Ray& ray = level.rays[i++ % RAYS];
        const btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(RAY_LENGTH));
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        bullet.rayTest(from, to, result);
        hits += result.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(result.m_closestHitFraction);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastRawBullet)->Arg(AT_ROOT)->Arg(PRIVATE_CHAIN)->Arg(SHARED_GROUPS);

// What every query pays before it looks: a cast far above the level, near nothing, is all check of what moved.
void BM_RaycastNearNothing(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    const eng::Ray up({0, 1000, 0}, {0, 1, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(level.physics->Raycast(up, RAY_LENGTH));
}
BENCHMARK(BM_RaycastNearNothing)->Arg(AT_ROOT)->Arg(PRIVATE_CHAIN)->Arg(SHARED_GROUPS);

// The full check, every collider's fields too, that the first query of each frame makes.
void BM_SyncTransforms(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.physics->SyncTransforms();
}
BENCHMARK(BM_SyncTransforms);

// A cast right after one collider moved: the rebuild of that one and its broadphase update.
void BM_RaycastAfterOneMoved(benchmark::State& state) {
    Level level;
    std::size_t i = 0;
    for (auto _ : state) {
        eng::Transform& t = level.boxes[i % BOXES]->GetTransform();
        t.SetPosition(t.Position() + eng::Vector3{0, (i & 1) ? 0.01f : -0.01f, 0});
        benchmark::DoNotOptimize(level.physics->Raycast(level.rays[i++ % RAYS], RAY_LENGTH));
    }
}
BENCHMARK(BM_RaycastAfterOneMoved);

constexpr int BIG_LEVEL = 100000;

// The same boxes in a Bullet collision world of its own, with the wrapper's broadphase settings: the peer of the
// big level.
struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawLevel(const Level& level) {
        broadphase.m_deferedcollide = true;
        for (eng::BoxCollider* box : level.boxes) {
            const eng::Transform& t = box->GetTransform();
            const eng::Vector3 h = box->size * 0.5f;
            shapes.push_back(std::make_unique<btBoxShape>(Bt(h)));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            const eng::Quaternion q = t.Rotation();
            object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.Position())));
            objects.push_back(std::move(object));
        }
        AddAll();
    }
    ~RawLevel() { RemoveAll(); }
    void AddAll() {
        for (auto& o : objects)
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    void RemoveAll() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            world.removeCollisionObject(it->get());
    }
    bool Cast(const eng::Ray& ray) {
        const btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(RAY_LENGTH));
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        return result.hasHit();
    }
};

// The first query after a load builds every collider that appeared: the level's root switched off (outside the
// timing) and on again.
void BM_BigLevelBuild(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    for (auto _ : state) {
        state.PauseTiming();
        level.levelRoot->SetActive(false);
        level.physics->SyncTransforms();
        state.ResumeTiming();
        level.levelRoot->SetActive(true);
        benchmark::DoNotOptimize(level.physics->Raycast(level.rays[0], RAY_LENGTH));
    }
}
BENCHMARK(BM_BigLevelBuild)->Iterations(5);

void BM_BigLevelBuildRawBullet(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    RawLevel raw(level);
    for (auto _ : state) {
        state.PauseTiming();
        raw.RemoveAll();
        state.ResumeTiming();
        raw.AddAll();
        benchmark::DoNotOptimize(raw.Cast(level.rays[0]));
    }
}
BENCHMARK(BM_BigLevelBuildRawBullet)->Iterations(5);

// A shot: a bullet's collider appears, a ray is cast, the bullet is gone by the next frame.
void BM_BigLevelShot(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    std::size_t i = 0;
    for (auto _ : state) {
        eng::SceneObject& bullet = level.world.CreateObject("bullet");
        bullet.GetTransform().SetPosition(level.rays[i % RAYS].origin);
        bullet.AddComponent<eng::BoxCollider>().size = {0.05f, 0.05f, 0.2f};
        benchmark::DoNotOptimize(level.physics->Raycast(level.rays[i++ % RAYS], RAY_LENGTH));
        level.world.DestroyImmediate(bullet);
    }
}
BENCHMARK(BM_BigLevelShot);

void BM_BigLevelShotRawBullet(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    RawLevel raw(level);
    btBoxShape shape(btVector3(0.025f, 0.025f, 0.1f));
    std::size_t i = 0;
    for (auto _ : state) {
        btCollisionObject bullet;
        bullet.setCollisionShape(&shape);
        bullet.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(level.rays[i % RAYS].origin)));
        raw.world.addCollisionObject(&bullet, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        benchmark::DoNotOptimize(raw.Cast(level.rays[i++ % RAYS]));
        raw.world.removeCollisionObject(&bullet);
    }
}
BENCHMARK(BM_BigLevelShotRawBullet);

// One box moved, then a cast: the wrapper finds what moved by itself; the peer is told.
void BM_BigLevelCastAfterOneMoved(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    std::size_t i = 0;
    for (auto _ : state) {
        eng::Transform& t = level.boxes[(i * 7919) % BIG_LEVEL]->GetTransform();
        t.SetPosition(t.Position() + eng::Vector3{0, (i & 1) ? 0.01f : -0.01f, 0});
        benchmark::DoNotOptimize(level.physics->Raycast(level.rays[i++ % RAYS], RAY_LENGTH));
    }
}
BENCHMARK(BM_BigLevelCastAfterOneMoved);

void BM_BigLevelCastAfterOneMovedRawBullet(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    RawLevel raw(level);
    std::size_t i = 0;
    for (auto _ : state) {
        btCollisionObject& o = *raw.objects[(i * 7919) % BIG_LEVEL];
        o.getWorldTransform().getOrigin() += btVector3(0, (i & 1) ? 0.01f : -0.01f, 0);
        raw.world.updateSingleAabb(&o);
        benchmark::DoNotOptimize(raw.Cast(level.rays[i++ % RAYS]));
    }
}
BENCHMARK(BM_BigLevelCastAfterOneMovedRawBullet);

// The first cast of a frame, nothing moved: the once-a-frame check of every collider's fields comes with it.
void BM_BigLevelCastNewFrame(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.world.Step(1.0f / 60.0f);
        state.ResumeTiming();
        benchmark::DoNotOptimize(level.physics->Raycast(level.rays[i++ % RAYS], RAY_LENGTH));
    }
}
BENCHMARK(BM_BigLevelCastNewFrame);

void BM_BigLevelCastRawBullet(benchmark::State& state) {
    Level level(SHARED_GROUPS, BIG_LEVEL);
    RawLevel raw(level);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.Cast(level.rays[i++ % RAYS]));
}
BENCHMARK(BM_BigLevelCastRawBullet);

// Keeps each benchmark's time per iteration (the median when repeated) for the ratios printed after the table.

// How often the wrapper's exact tests and Bullet's own convex casts name a different nearest collider, and
// the largest gap between their distances where they agree.
void PrintAgreement() {
    Level level;
    int differ = 0;
    float worst = 0.0f;
    for (const eng::Ray& ray : level.rays) {
        auto ours = level.physics->Raycast(ray, RAY_LENGTH);
        const btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(RAY_LENGTH));
        btCollisionWorld::ClosestRayResultCallback raw(from, to);
        level.physics->BulletWorld().rayTest(from, to, raw);
        const void* rawHit = raw.hasHit() ? raw.m_collisionObject->getUserPointer() : nullptr;
        if (rawHit != (ours ? static_cast<const void*>(ours->collider) : nullptr)) {
            ++differ;
        } else if (ours) {
            const float gap = ours->distance - raw.m_closestHitFraction * RAY_LENGTH;
            worst = (gap < 0 ? -gap : gap) > worst ? (gap < 0 ? -gap : gap) : worst;
        }
    }
    std::printf("rays whose nearest collider differs from Bullet's: %d of %d; largest distance gap: %.4f m\n", differ,
                RAYS, static_cast<double>(worst));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios of time per ray cast (1,000 static boxes; goal for the wrapper: <= 1.1)\n");
    const char* layouts[] = {"boxes at the root", "boxes under private parents", "boxes in shared groups"};
    for (int l = 0; l < 3; ++l) {
        const std::string arg = "/" + std::to_string(l);
        reporter.PrintRatio(std::string("wrapper / raw Bullet, ") + layouts[l], "BM_RaycastWrapper" + arg,
                            "BM_RaycastRawBullet" + arg);
        reporter.PrintRatio(std::string("check of what moved / raw Bullet, ") + layouts[l],
                            "BM_RaycastNearNothing" + arg, "BM_RaycastRawBullet" + arg);
    }
    reporter.PrintRatio("full check (first query of a frame) / raw Bullet", "BM_SyncTransforms",
                        "BM_RaycastRawBullet/0");
    reporter.PrintRatio("cast after one collider moved / unmoved cast", "BM_RaycastAfterOneMoved",
                        "BM_RaycastWrapper/0");
    std::printf("\nratios to a Bullet world of its own (100,000 static boxes)\n");
    reporter.PrintRatio("build after a load, first cast", "BM_BigLevelBuild/iterations:5",
                        "BM_BigLevelBuildRawBullet/iterations:5");
    reporter.PrintRatio("shot: collider made, cast, collider gone", "BM_BigLevelShot", "BM_BigLevelShotRawBullet");
    reporter.PrintRatio("cast after one box moved", "BM_BigLevelCastAfterOneMoved",
                        "BM_BigLevelCastAfterOneMovedRawBullet");
    reporter.PrintRatio("first cast of a frame / raw cast", "BM_BigLevelCastNewFrame", "BM_BigLevelCastRawBullet");
    PrintAgreement();
    benchmark::Shutdown();
}
