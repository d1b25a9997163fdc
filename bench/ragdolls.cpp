// 16 rag dolls of eleven bodies each (hips, spine, head, upper and lower legs and arms, with the masses and joint
// limits of a character's rag doll: 176 bodies, 160 twist-swing joints) dropped onto a ground plane and left to
// settle, among 1,000 static boxes they do not reach. Each iteration is one frame of one fixed step of 0.02 s; the
// dolls are dropped afresh every 100 steps (2 s, most of the way to rest), untimed, and the first step after the
// drop (which builds the bodies) is left out. The peer is the same bodies and joints in a Bullet dynamics world
// of its own, stepped alike: what the wrapper adds is taking poses, writing the bones' transforms back, and the
// contact step. Reported: microseconds per step and allocations per step.
#include "bench/support/AllocCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Builds the same scene in two ways, Yard from engine objects and components and RawYard from bare
// Bullet objects, both out of the BONES table and the placement functions below. Each benchmark
// steps its yard once per iteration and replaces it every SETTLE_STEPS iterations with the clock
// paused; Report turns the totals into figures per step. Masses, limits and positions changed in
// the shared table reach both sides, but a change to how one yard is built has to be mirrored in
// the other, or the printed ratio no longer compares like with like.
constexpr float STEP = 0.02f;
constexpr int DOLLS = 16;
constexpr int SETTLE_STEPS = 100;
constexpr int OBSTACLES = 1000;
// The limits in BONES are in degrees and Bullet takes radians: 70 becomes about 1.22.
constexpr float DEG = 3.14159265f / 180.0f;

enum class Shape { Box, Capsule, Sphere };

// One bone of a standing doll: where its object stands (the joint with its parent), its collider, mass and joint.
struct Bone {
    // An index into BONES. A parent has to stand before its children, because both Doll functions
    // look it up among the bones already built.
    int parent; // -1 for the hips
    // Measured in the doll's own space, not from the parent.
    eng::Vector3 at;
    Shape shape;
    eng::Vector3 center;
    eng::Vector3 size; // box: size; capsule: radius, height, direction; sphere: radius
    float mass;
    // The two axes must be of unit length and perpendicular: RawYard completes them with their
    // cross product to a rotation.
    eng::Vector3 twistAxis;
    eng::Vector3 swingAxis;
    // Degrees. The twist runs from low to high, the swing from -swing to swing; a swing of 0
    // leaves a plain hinge, as at the knees with -80 to 0.
    float low, high, swing;
};

const eng::Vector3 RIGHT{1, 0, 0}, UP{0, 1, 0}, FORWARD{0, 0, 1};
// Hips, two legs of two bones, spine, two arms of two bones, head; the masses add up to 80.
const Bone BONES[11] = {
    {-1, {0, 1.0f, 0}, Shape::Box, {0, 0.05f, 0}, {0.35f, 0.2f, 0.2f}, 8, RIGHT, FORWARD, 0, 0, 0},
    {0, {-0.1f, 0.95f, 0}, Shape::Capsule, {0, -0.22f, 0}, {0.08f, 0.44f, 1}, 8, RIGHT, FORWARD, -20, 70, 30},
    {1, {-0.1f, 0.5f, 0}, Shape::Capsule, {0, -0.22f, 0}, {0.06f, 0.44f, 1}, 4, RIGHT, FORWARD, -80, 0, 0},
    {0, {0.1f, 0.95f, 0}, Shape::Capsule, {0, -0.22f, 0}, {0.08f, 0.44f, 1}, 8, RIGHT, FORWARD, -20, 70, 30},
    {3, {0.1f, 0.5f, 0}, Shape::Capsule, {0, -0.22f, 0}, {0.06f, 0.44f, 1}, 4, RIGHT, FORWARD, -80, 0, 0},
    {0, {0, 1.2f, 0}, Shape::Box, {0, 0.15f, 0}, {0.35f, 0.3f, 0.2f}, 16, RIGHT, FORWARD, -20, 20, 10},
    {5, {-0.2f, 1.45f, 0}, Shape::Capsule, {-0.14f, 0, 0}, {0.05f, 0.28f, 0}, 6, UP, FORWARD, -70, 10, 50},
    {6, {-0.48f, 1.45f, 0}, Shape::Capsule, {-0.13f, 0, 0}, {0.05f, 0.26f, 0}, 6, FORWARD, UP, -90, 0, 0},
    {5, {0.2f, 1.45f, 0}, Shape::Capsule, {0.14f, 0, 0}, {0.05f, 0.28f, 0}, 6, UP, FORWARD, -70, 10, 50},
    {8, {0.48f, 1.45f, 0}, Shape::Capsule, {0.13f, 0, 0}, {0.05f, 0.26f, 0}, 6, FORWARD, UP, -90, 0, 0},
    {5, {0, 1.6f, 0}, Shape::Sphere, {0, 0.1f, 0}, {0.12f, 0, 0}, 8, RIGHT, FORWARD, -20, 10, 0},
};

// Where doll `d` is dropped from, and how it leans, so that they fall different ways.
eng::Vector3 DollAt(int d) {
    // A 4 x 4 grid, 3 apart: doll 6 stands at x = 6, z = 3. Upright, the lower legs end 0.06 above
    // the doll's origin, so the drop starts about 0.36 above the ground.
    return {3.0f * static_cast<float>(d % 4), 0.3f, 3.0f * static_cast<float>(d / 4)};
}
eng::Quaternion DollLean(int d) {
    // Three leans (15, 20, 25) and four headings give 12 different falls; doll 12 repeats doll 0.
    return eng::Quaternion::Euler(15.0f + 5.0f * static_cast<float>(d % 3), 90.0f * static_cast<float>(d), 0);
}
eng::Vector3 ObstacleAt(int i) {
    // 20 rows of 50, with x from -100 to 96 and z from 100 to 176: on the ground plate, which
    // reaches 200 each way, but far from the dolls, which start between 0 and 9.
    return {-100.0f + 4.0f * static_cast<float>(i % 50), 0.5f, 100.0f + 4.0f * static_cast<float>(i / 50)};
}

struct Yard {
    eng::World world;
    // Declared after world, which it is built on, so it is destroyed first. The pointer lets the
    // constructor set the fixed step before creating it.
    std::unique_ptr<eng::PhysicsWorld> physics;

    Yard() {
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
        for (int d = 0; d < DOLLS; ++d)
            Doll(d);
    }

    void Doll(int d) {
        eng::SceneObject& root = world.CreateObject("doll");
        root.GetTransform().SetPositionAndRotation(DollAt(d), DollLean(d));
        std::vector<eng::SceneObject*> objects;
        std::vector<eng::RigidBody*> bodies;
        for (const Bone& b : BONES) {
            eng::SceneObject& o = world.CreateObject("bone");
            eng::Transform& parent = b.parent < 0 ? root.GetTransform() : objects[b.parent]->GetTransform();
            o.GetTransform().SetParent(&parent, false);
            // Objects are nested, so the parent's place is taken off: the upper leg gets (-0.1,
            // -0.05, 0) from the hips. Plain subtraction is enough because no bone is turned
            // against its parent; the lean comes from the root alone.
            o.GetTransform().SetLocalPosition(b.parent < 0 ? b.at : b.at - BONES[b.parent].at);
            o.SetLayer(eng::World::IGNORE_RAYCAST_LAYER);
            switch (b.shape) {
            case Shape::Box: {
                auto& c = o.AddComponent<eng::BoxCollider>();
                c.center = b.center;
                c.size = b.size;
                break;
            }
            case Shape::Capsule: {
                auto& c = o.AddComponent<eng::CapsuleCollider>();
                c.center = b.center;
                c.radius = b.size.x;
                c.height = b.size.y;
                c.direction = static_cast<int>(b.size.z);
                break;
            }
            case Shape::Sphere: {
                auto& c = o.AddComponent<eng::SphereCollider>();
                c.center = b.center;
                c.radius = b.size.x;
                break;
            }
            }
            auto& body = o.AddComponent<eng::RigidBody>();
            body.mass = b.mass;
            // The hips have no joint, which leaves ten joints a doll. The joint sits on the child
            // and points to its parent's body.
            if (b.parent >= 0) {
                auto& j = o.AddComponent<eng::CharacterJoint>();
                j.connectedBody = bodies[b.parent];
                j.axis = b.twistAxis;
                j.swingAxis = b.swingAxis;
                j.lowTwistLimit = b.low;
                j.highTwistLimit = b.high;
                j.swing1Limit = b.swing;
                // The third axis stays locked, as the zero limits in RawYard's constraint do.
                j.swing2Limit = 0;
            }
            objects.push_back(&o);
            bodies.push_back(&body);
        }
    }
};

// A rate that is inverted gives seconds per step: 5,000 steps in one second show as 200
// microseconds. The allocations are divided here, so that counter needs no flag.
void Report(benchmark::State& state, std::uint64_t allocs, std::int64_t steps) {
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
}

void BM_RagdollsSettle(benchmark::State& state) {
    std::unique_ptr<Yard> yard;
    std::uint64_t allocs = 0;
    int step = 0;
    for (auto _ : state) {
        // True on the first iteration too, so a yard exists before anything steps it.
        if (step % SETTLE_STEPS == 0) {
            state.PauseTiming();
            // The old yard goes before the new one is built, so that two never exist at once.
            yard.reset();
            yard = std::make_unique<Yard>();
            yard->world.Step(STEP); // bodies and joints built
            state.ResumeTiming();
        }
        // Counted around the step alone: PauseTiming stops the clock but not the allocation
        // counter, and a rebuild would otherwise be included.
        const std::uint64_t before = bench::AllocCount();
        yard->world.Step(STEP);
        allocs += bench::AllocCount() - before;
        ++step;
    }
    Report(state, allocs, state.iterations());
    state.counters["bodies"] = static_cast<double>(yard->physics->SimulatedBodyCount());
}
BENCHMARK(BM_RagdollsSettle);

btVector3 Bt(eng::Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(eng::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// The same dolls straight in Bullet: one body a bone, its shape offset in a compound, one constraint a joint.
struct RawYard {
    // The world keeps plain pointers to these four, so they are declared before it and destroyed
    // after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet owns none of what is added to it; these vectors do. Shapes come first so that they
    // outlive the objects pointing at them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    RawYard() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active objects then get their bounds recomputed in a step; otherwise the 1,001
        // static ones would be visited every time.
        world.setForceUpdateAllAabbs(false);
        // Bullet takes half extents: this is the 400 x 1 x 400 ground of Yard.
        AddStatic(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)), {0, -0.5f, 0});
        for (int i = 0; i < OBSTACLES; ++i)
            AddStatic(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), Bt(ObstacleAt(i)));
        for (int d = 0; d < DOLLS; ++d)
            Doll(d);
    }
    // The vectors are destroyed before the world, whose own destructor walks the objects still in
    // it, so everything is taken out here. Joints go first because removing one still reaches into
    // its two bodies.
    ~RawYard() {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
    void AddStatic(std::unique_ptr<btCollisionShape> shape, const btVector3& at) {
        statics.push_back(std::make_unique<btCollisionObject>());
        statics.back()->setCollisionShape(shape.get());
        statics.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Static objects are not paired with each other; otherwise each obstacle, resting on the
        // ground, would add a pair.
        world.addCollisionObject(statics.back().get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Asleep, they count as inactive, which the bounds setting in the constructor relies on.
        statics.back()->setActivationState(ISLAND_SLEEPING);
        shapes.push_back(std::move(shape));
    }
    void Doll(int d) {
        const btTransform root(Bt(DollLean(d)), Bt(DollAt(d)));
        std::vector<btRigidBody*> mine;
        for (const Bone& b : BONES) {
            std::unique_ptr<btCollisionShape> child;
            // Boxes take half extents, and capsules the length between the centres of their caps:
            // a leg 0.44 high with radius 0.08 gets 0.44 - 0.16 = 0.28.
            if (b.shape == Shape::Box)
                child = std::make_unique<btBoxShape>(Bt(b.size * 0.5f));
            else if (b.shape == Shape::Sphere)
                child = std::make_unique<btSphereShape>(b.size.x);
            else if (b.size.z == 0)
                child = std::make_unique<btCapsuleShapeX>(b.size.x, b.size.y - 2 * b.size.x);
            else
                child = std::make_unique<btCapsuleShape>(b.size.x, b.size.y - 2 * b.size.x);
            // A Bullet shape is centred on its body's origin, so the compound carries the offset
            // and the origin stays at the joint. With a single child the bounds tree is turned
            // off. The child must be in before the inertia is computed.
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(b.center)), child.get());
            btVector3 inertia;
            compound->calculateLocalInertia(b.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, compound.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            // Bodies are not nested, so the bone's place in the doll is used whole, without taking
            // off the parent's.
            const btTransform pose = root * btTransform(btQuaternion::getIdentity(), Bt(b.at));
            body->setWorldTransform(pose);
            // Bullet multiplies the spin by (1 - damping) to the power of the step time. Solved
            // for a factor of 1 / (1 + 0.05 * STEP), that is 1 / 1.001 a step, this gives about
            // 0.049.
            body->setDamping(0, 1 - std::pow(1 / (1 + 0.05f * STEP), 1 / STEP));
            body->setSleepingThresholds(0.05f, 0.05f);
            world.addRigidBody(body.get());
            if (b.parent >= 0) {
                const eng::Vector3 x = b.twistAxis, y = b.swingAxis, z = eng::Vector3::Cross(x, y);
                // The constructor takes rows, so the axes end up as columns: the constraint's x is
                // the twist, y the swing and z the locked axis.
                const btTransform frame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z));
                btRigidBody& parent = *mine[b.parent];
                // The same world frame seen from the parent, so the joint starts with no error and
                // all its angles at zero.
                const btTransform inParent = parent.getWorldTransform().inverse() * pose * frame;
                auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*body, parent, frame, inParent, RO_XYZ);
                // Equal lower and upper limits lock an axis: here all three shifts, below the
                // third angle.
                j->setLinearLowerLimit(btVector3(0, 0, 0));
                j->setLinearUpperLimit(btVector3(0, 0, 0));
                j->setAngularLowerLimit(btVector3(b.low * DEG, -b.swing * DEG, 0));
                j->setAngularUpperLimit(btVector3(b.high * DEG, b.swing * DEG, 0));
                // True turns off collisions between the joined bodies, which nearly meet at the
                // joint: the upper leg ends at 0.51 and the lower begins at 0.5.
                world.addConstraint(j.get(), true);
                joints.push_back(std::move(j));
            }
            // Taken before the pointer is moved away below; one entry a bone keeps mine in step
            // with the parent indices.
            mine.push_back(body.get());
            shapes.push_back(std::move(child));
            shapes.push_back(std::move(compound));
            bodies.push_back(std::move(body));
        }
    }
};

void BM_RagdollsSettleRawBullet(benchmark::State& state) {
    std::unique_ptr<RawYard> yard;
    std::uint64_t allocs = 0;
    int step = 0;
    for (auto _ : state) {
        if (step % SETTLE_STEPS == 0) {
            state.PauseTiming();
            yard.reset();
            yard = std::make_unique<RawYard>();
            // With 0 substeps Bullet runs exactly one step of the given length; otherwise it would
            // cut the time into steps of 1/60 s. This first one is untimed, as in the engine's
            // benchmark.
            yard->world.stepSimulation(STEP, 0);
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::AllocCount();
        yard->world.stepSimulation(STEP, 0);
        allocs += bench::AllocCount() - before;
        ++step;
    }
    Report(state, allocs, state.iterations());
}
BENCHMARK(BM_RagdollsSettleRawBullet);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nratio of a fixed step with 16 settling rag dolls to the same dolls stepped in raw Bullet\n");
    reporter.PrintRatio("wrapper / raw Bullet", "BM_RagdollsSettle", "BM_RagdollsSettleRawBullet");
}
