#include "engine/physics/BodySimulation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Bullet's default margin for convex shapes; boxes thinner than twice this get a smaller one.
constexpr float BOX_MARGIN = 0.04f;
// Bullet takes a mass of 0 for an immovable body, so a dynamic one must stay above it.
constexpr float MIN_MASS = 1e-7f;
// Speeds (m/s, rad/s) below which a body falls asleep after a while at rest. Bullet's own (0.8, 1) would put a
// slowly rolling body to sleep.
constexpr float SLEEP_LINEAR = 0.05f;
constexpr float SLEEP_ANGULAR = 0.05f;
constexpr float DEGREES = 3.14159265358979f / 180.0f;
// The joint's angles are Euler angles about its twist axis, then the first swing axis, then the second; the middle
// one must stay short of a right angle.
constexpr float MAX_SWING1 = 89.0f;
// Swing limits are in degrees and count to both sides.
constexpr float MAX_SWING2 = 180.0f;

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 Eng(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion Eng(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// A pose without scale: any object scale has to be in the position and the shape sizes already.
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(Bt(Quaternion::Normalize(q)), Bt(p));
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// NaN passes through unchanged, because both comparisons are false for it. Callers that may have
// NaN replace it first.
float Clamp(float v, float lo, float hi) {
    return v > hi ? hi : (v < lo ? lo : v);
}
float BodyMass(const RigidBody& b) {
    return b.mass > MIN_MASS ? b.mass : MIN_MASS; // NaN too
}

// What a part weighs, of one density: its volume.
float Volume(const ColliderShape& s) {
    constexpr float PI = 3.14159265358979f;
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ColliderShape::Kind::Sphere:
        return 4.0f / 3.0f * PI * s.radius * s.radius * s.radius;
    case ColliderShape::Kind::Capsule:
        // A cylinder plus the two half spheres: radius 0.5 with halfSegment 0.5 gives about 1.31.
        return PI * s.radius * s.radius * (2.0f * s.halfSegment + 4.0f / 3.0f * s.radius);
    }
    return 0.0f;
}

// Linear damping in Bullet's terms (each step scales the velocity by (1 - d)^dt) for a drag that divides it by
// (1 + drag · dt).
float Damping(float drag, float dt) {
    // Also returns 0 for a NaN drag or step. With drag 1 and a step of 0.02, kept is 1 / 1.02 =
    // 0.980; raised to the 50th power that is 0.372, so d is 0.628, and Bullet's (1 - d)^0.02
    // gives 0.980 back.
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    const double kept = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return Clamp(static_cast<float>(1.0 - std::pow(kept, 1.0 / dt)), 0.0f, 1.0f);
}

// Sizes must match exactly, while the pose, which is recomputed from world space each time, may
// differ by the tolerance. The absolute value of the dot product is used because q and -q are the
// same rotation.
bool SamePart(const ColliderShape& a, const ColliderShape& b, float tolerance) {
    auto near = [tolerance](float x, float y) { return std::fabs(x - y) <= tolerance; };
    return a.kind == b.kind && a.axis == b.axis && a.radius == b.radius && a.halfSegment == b.halfSegment &&
           Vector3::ExactlyEqual(a.halfExtents, b.halfExtents) && near(a.center.x, b.center.x) &&
           near(a.center.y, b.center.y) && near(a.center.z, b.center.z) &&
           std::fabs(Quaternion::Dot(a.rotation, b.rotation)) >= 1.0f - tolerance;
}

// The joint's frame in its object's unscaled frame: the anchor, and the twist axis as x, the swing axis made
// square to it as y.
btTransform JointFrame(Vector3 anchor, Vector3 axis, Vector3 swing) {
    Vector3 x = axis.Normalized();
    if (x.SqrMagnitude() == 0.0f) x = Vector3::right;
    // Takes out the part of swing that runs along x: with x = (1, 0, 0), a swing axis of (1, 1, 0)
    // becomes (0, 1, 0). Nothing is left when the two are parallel or swing is zero.
    Vector3 y = (swing - x * Vector3::Dot(swing, x)).Normalized();
    if (y.SqrMagnitude() == 0.0f) {
        // Any direction across the twist axis.
        const Vector3 other = std::fabs(x.x) < 0.9f ? Vector3::right : Vector3::up;
        y = (other - x * Vector3::Dot(other, x)).Normalized();
    }
    // x cross y completes a right-handed frame. btMatrix3x3 takes its values row by row, so the
    // three axes stand in the columns.
    const Vector3 z = Vector3::Cross(x, y);
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, Bt(anchor));
}

} // namespace

// Makes the shape around its own centre; the position and rotation in `s` are left for the caller
// to apply. A kind outside the three gives null.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& s) {
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(Bt(s.halfExtents));
        const Vector3 h = s.halfExtents;
        const float thinnest = h.x < h.y ? (h.x < h.z ? h.x : h.z) : (h.y < h.z ? h.y : h.z);
        // Half extents include the margin in Bullet, so it must not exceed the thinnest one: a
        // plate with a half thickness of 0.01 gets 0.01 rather than 0.04.
        box->setMargin(thinnest < BOX_MARGIN ? thinnest : BOX_MARGIN);
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
        // Bullet's capsule height is the distance between the two sphere centres, without the
        // caps. The class chosen fixes the axis, and any axis other than 0 and 2 gives the one
        // along y.
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
        return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
}

// Defaulted here, where the Bullet types are complete, since destroying the owned collision object
// needs its full type.
StaticStandIn::StaticStandIn() = default;
StaticStandIn::StaticStandIn(StaticStandIn&&) noexcept = default;
StaticStandIn& StaticStandIn::operator=(StaticStandIn&&) noexcept = default;
StaticStandIn::~StaticStandIn() = default;

// Lives from AddBody to RemoveBody, but its Bullet body is in the world only while `inWorld` is
// true. An inactive object keeps its record and its Bullet body.
struct BodyRecord {
    struct Part {
        Collider* collider;
        ColliderShape local; // the pose relative to the body's object (unscaled); sizes in world units
    };

    RigidBody* body = nullptr;
    std::vector<Part> parts;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    // Bullet wants the centre of mass at the origin and a diagonal inertia, so the simulated pose
    // is the object's pose times this, and WriteBack multiplies by the inverse.
    btTransform principal = btTransform::getIdentity();           // the simulated frame in the object's frame
    // The default is that of a solid cube with 1 m sides, (1 + 1) / 12 per kilogram, and serves a
    // body without colliders.
    btVector3 unitInertia{1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f}; // principal inertia per kilogram
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematic = false;
    // Sleep state after the previous step, which lets WriteBack skip a body that stays asleep.
    bool wasSleeping = false;
    bool leaving = false;    // this step
    bool rebuilding = false; // this step
    float mass = 0.0f;       // as built
    // As applied; -1 and NaN force the first application.
    float drag = -1.0f;
    float angularDrag = -1.0f;
    float dampedDt = -1.0f;
    std::int32_t constraints = -1;
    bool useGravity = true;
    Vector3 lastPosition; // the object's pose as last taken or written
    Quaternion lastRotation;
    std::uint64_t builds = 0; // times added to the world
    // Number of Transform ancestors; order_ is sorted by it.
    int depth = 0;
};

// Exists from AddJoint to RemoveJoint, while the constraint comes and goes with the bodies it ties
// together.
struct JointRecord {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // Set exactly while `constraint` is: Attach fills both and Detach clears both.
    BodyRecord* own = nullptr; // held now
    BodyRecord* connected = nullptr;
    std::uint64_t ownBuilds = 0;
    std::uint64_t connectedBuilds = 0;
    // Only compared, not followed. RemoveBody clears it, so a new body that happens to get the
    // same address still has its rest pose taken.
    const RigidBody* restWith = nullptr; // the connected body of the rest pose
    Vector3 restPosition;                // the connected object's pose in the joint object's unscaled frame
    Quaternion restRotation;
    // What the frames were built from.
    Vector3 anchor;
    Vector3 axis;
    Vector3 swingAxis;
    Vector3 scale;
    // The limits applied.
    float low = 0.0f;
    float high = 0.0f;
    float swing1 = 0.0f;
    float swing2 = 0.0f;
};

// Bullet's pools of contact manifolds and pair algorithms, made with the dynamics world: its defaults (4096 each)
// cost megabytes written at once; past the pools it allocates as needed.
namespace {
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}
} // namespace

// The order of the members matters: the dispatcher is built from config and the world points to
// everything before it, so the world has to be made after them and destroyed before them. `empty`
// is the shape of bodies without colliders, which move but touch nothing.
struct BodySimulation::Dynamics {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty;
};

// Here, where its record is known.
bool CharacterJoint::IsHolding() const {
    return record_ && record_->constraint;
}

BodySimulation::BodySimulation() = default;

BodySimulation::~BodySimulation() {
    // The components outlive their physics world: they are told it is gone.
    for (auto& j : joints_) {
        Detach(*j);
        j->joint->record_ = nullptr;
        j->joint->physics_ = nullptr;
    }
    for (auto& r : bodies_) {
        if (r->inWorld) dynamics_->world.removeRigidBody(r->rb.get());
        r->body->record_ = nullptr;
        r->body->physics_ = nullptr;
    }
}

// A vector that is not finite leaves the old gravity in place. Before Start the value is only
// stored, and Start passes it on.
void BodySimulation::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) return;
    gravity_ = gravity;
    if (dynamics_) dynamics_->world.setGravity(Bt(gravity));
}

// Only makes the record; the next Step builds the Bullet body if the object is active. Adding a
// body twice does nothing.
void BodySimulation::AddBody(RigidBody& body) {
    if (body.record_) return;
    auto r = std::make_unique<BodyRecord>();
    r->body = &body;
    body.record_ = r.get();
    bodies_.push_back(std::move(r));
}

// Everything that points to the record goes before the record itself: constraints on the body, its
// place in the Bullet world, and its entry in order_, which the next Step may reuse without
// rebuilding.
void BodySimulation::RemoveBody(RigidBody& body) {
    BodyRecord* r = body.record_;
    if (!r) return;
    for (auto& j : joints_) {
        if (j->own == r || j->connected == r) Detach(*j);
        if (j->restWith == &body) j->restWith = nullptr;
    }
    if (r->inWorld) dynamics_->world.removeRigidBody(r->rb.get());
    std::erase(order_, r);
    body.record_ = nullptr;
    std::erase_if(bodies_, [r](const auto& p) { return p.get() == r; });
}

void BodySimulation::AddJoint(CharacterJoint& joint) {
    if (joint.record_) return;
    auto j = std::make_unique<JointRecord>();
    j->joint = &joint;
    joint.record_ = j.get();
    joints_.push_back(std::move(j));
}

void BodySimulation::RemoveJoint(CharacterJoint& joint) {
    JointRecord* j = joint.record_;
    if (!j) return;
    Detach(*j);
    joint.record_ = nullptr;
    std::erase_if(joints_, [j](const auto& p) { return p.get() == j; });
}

// Empty for a body that was not added; otherwise in the order in which SetPart first met the
// colliders.
std::vector<Collider*> BodySimulation::PartsOf(const RigidBody& body) const {
    std::vector<Collider*> out;
    if (body.record_)
        for (const BodyRecord::Part& p : body.record_->parts)
            out.push_back(p.collider);
    return out;
}

// Kinematic bodies do not count, because their transforms are moved from outside and a step would
// have nothing to simulate for them alone.
bool BodySimulation::WantsToRun() const {
    for (const auto& r : bodies_) {
        const RigidBody& b = *r->body;
        if (!b.isKinematic && !b.IsDestroyed() && b.Object().ActiveInHierarchy()) return true;
    }
    return false;
}

void BodySimulation::Start() {
    if (dynamics_) return;
    dynamics_ = std::make_unique<Dynamics>();
    dynamics_->world.setGravity(Bt(gravity_));
    // Static stand-ins are moved only when their colliders are, and then brought up to date one by one.
    dynamics_->world.setForceUpdateAllAabbs(false);
}

// Takes the collider's shape in world space and stores it relative to the body: with the body at
// (5, 0, 0) and unrotated, a centre at (5, 1, 0) becomes (0, 1, 0). Sizes stay in world units. The
// change reaches Bullet at the next Step, through shapeDirty.
void BodySimulation::SetPart(RigidBody& body, Collider& collider, const ColliderShape& shape) {
    BodyRecord* r = body.record_;
    if (!r) return;
    const Transform& t = body.GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion inverse = Quaternion::Inverse(Quaternion::Normalize(t.Rotation()));
    ColliderShape local = shape;
    local.center = inverse * (shape.center - origin);
    local.rotation = inverse * shape.rotation;
    // Far from the origin, a body's write-back and its colliders' rebuild round differently: a part that has not
    // moved must not rebuild its body every step.
    const float tolerance = 1e-5f + 1e-6f * origin.Magnitude();
    for (BodyRecord::Part& p : r->parts)
        if (p.collider == &collider) {
            if (SamePart(p.local, local, tolerance)) return;
            p.local = local;
            r->shapeDirty = true;
            return;
        }
    r->parts.push_back({&collider, local});
    r->shapeDirty = true;
}

// The Bullet shape made for the part belongs to the body's record, not to the collider, so it can
// stay in use until the next Step rebuilds the body.
void BodySimulation::RemovePart(RigidBody& body, Collider& collider) {
    BodyRecord* r = body.record_;
    if (!r) return;
    if (std::erase_if(r->parts, [&](const BodyRecord::Part& p) { return p.collider == &collider; }) > 0)
        r->shapeDirty = true;
}

void BodySimulation::PlaceStatic(StaticStandIn& standIn, btCollisionShape& shape, const ColliderShape& world,
                                 Collider& collider) {
    btDiscreteDynamicsWorld& w = dynamics_->world;
    if (!standIn.object) {
        standIn.object = std::make_unique<btCollisionObject>();
        standIn.object->setUserPointer(&collider);
    }
    btCollisionObject& o = *standIn.object;
    // Bullet keeps per-pair state made for a shape: a new shape goes in afresh.
    if (standIn.added && standIn.shape != &shape) {
        w.removeCollisionObject(&o);
        standIn.added = false;
    }
    o.setCollisionShape(&shape);
    standIn.shape = &shape;
    o.setWorldTransform(Pose(world.center, world.rotation));
    if (standIn.added) {
        // Start turned off the bounds update for sleeping objects, so without this call the
        // broadphase would keep looking for a moved object at its old place.
        w.updateSingleAabb(&o);
        return;
    }
    // Static objects are masked out of each other's collisions, which saves the pairs between
    // overlapping level parts.
    w.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Static objects need no bounds update per step; a dynamic body still collides with them.
    o.setActivationState(ISLAND_SLEEPING);
    standIn.added = true;
}

// Keeps the object itself, so a later PlaceStatic can put it back without making a new one.
void BodySimulation::RemoveStatic(StaticStandIn& standIn) {
    if (!standIn.added) return;
    dynamics_->world.removeCollisionObject(standIn.object.get());
    standIn.added = false;
}

std::size_t BodySimulation::SimulatedBodyCount() const {
    std::size_t n = 0;
    for (const auto& r : bodies_)
        n += r->inWorld ? 1 : 0;
    return n;
}

std::size_t BodySimulation::HoldingJointCount() const {
    std::size_t n = 0;
    for (const auto& j : joints_)
        n += j->constraint ? 1 : 0;
    return n;
}

// Makes the Bullet body, or brings it up to date after a change of parts, mass or kinematic state.
// The body is out of the world meanwhile, because addRigidBody reads its flags to choose the
// collision group and to decide on gravity; they have to be final before it goes back in.
void BodySimulation::Build(BodyRecord& r) {
    btDiscreteDynamicsWorld& world = dynamics_->world;
    RigidBody& b = *r.body;
    if (r.inWorld) {
        world.removeRigidBody(r.rb.get());
        r.inWorld = false;
    }
    // When only the mass or the kinematic state changed, the existing compound and its inertia per
    // kilogram are used again.
    btCollisionShape* shape = r.compound ? static_cast<btCollisionShape*>(r.compound.get()) : &dynamics_->empty;
    if (r.shapeDirty || !r.rb) {
        r.children.clear();
        r.principal.setIdentity();
        r.unitInertia = btVector3(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);
        shape = &dynamics_->empty;
        std::unique_ptr<btCompoundShape> compound;
        if (!r.parts.empty()) {
            compound = std::make_unique<btCompoundShape>(false, static_cast<int>(r.parts.size()));
            std::vector<btScalar> masses;
            float total = 0.0f;
            for (const BodyRecord::Part& p : r.parts) {
                r.children.push_back(MakeBulletShape(p.local));
                compound->addChildShape(Pose(p.local.center, p.local.rotation), r.children.back().get());
                // Volumes stand in for masses: they only share out the weight among the parts, and
                // the real mass comes in further down through unitInertia.
                masses.push_back(Volume(p.local));
                total += masses.back();
            }
            // Parts without volume, or so large that the sum overflows, cannot be weighed against
            // each other, so each counts the same.
            if (!(total > 0.0f) || !std::isfinite(total)) {
                std::fill(masses.begin(), masses.end(), 1.0f);
                total = static_cast<float>(masses.size());
            }
            btVector3 inertia;
            compound->calculatePrincipalAxisTransform(masses.data(), r.principal, inertia);
            // Moves the children so that the compound's origin is the centre of mass. Two equal
            // spheres at x = 0 and x = 2 give a principal origin at x = 1, and the children end up
            // one unit to either side of it. Bounds are left alone per child and recomputed once
            // after the loop.
            const btTransform toPrincipal = r.principal.inverse();
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
            compound->recalculateLocalAabb();
            // The inertia belongs to a body weighing `total`, so dividing by it leaves a value
            // that can be scaled to whatever mass the body has.
            r.unitInertia = inertia / total;
            shape = compound.get();
        }
        // The body lets go of the old compound before it is freed.
        if (r.rb) r.rb->setCollisionShape(shape);
        r.compound = std::move(compound);
        r.shapeDirty = false;
        b.centerOfMass_ = Eng(r.principal.getOrigin());
    }

    const bool kinematic = b.isKinematic;
    const float mass = kinematic ? 0.0f : BodyMass(b);
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : r.unitInertia * mass;
    if (!r.rb) {
        // There is no motion state: poses are set directly here and in PrepareBody and read
        // directly in WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        r.rb = std::make_unique<btRigidBody>(info);
        r.rb->setUserPointer(&b);
    } else {
        r.rb->setCollisionShape(shape);
    }
    btRigidBody& rb = *r.rb;
    rb.setMassProps(mass, inertia);
    // Read after setMassProps, which itself sets or clears the static flag depending on whether
    // the mass is 0.
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // A kinematic body has no velocity of its own, and one let go starts from rest; a body rebuilt for its parts
    // keeps its velocity.
    if (kinematic || (r.builds > 0 && r.kinematic)) {
        b.velocity_ = Vector3::zero;
        b.angularVelocity_ = Vector3::zero;
    }
    rb.setLinearVelocity(Bt(b.velocity_));
    rb.setAngularVelocity(Bt(b.angularVelocity_));

    const Transform& t = b.GetTransform();
    r.lastPosition = t.Position();
    r.lastRotation = t.Rotation();
    const btTransform pose = Pose(r.lastPosition, r.lastRotation) * r.principal;
    rb.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // world pose; making them equal keeps a freshly placed body from starting with a jolt.
    rb.setInterpolationWorldTransform(pose);
    rb.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The forcing call is needed because setActivationState leaves DISABLE_DEACTIVATION in
        // place, and a body that was kinematic would then not be able to sleep.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    r.useGravity = b.useGravity;
    // Without the flag, addRigidBody below would replace the zero gravity with that of the world.
    rb.setFlags(b.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.useGravity ? Bt(gravity_) : btVector3(0, 0, 0));
    // Needs both the pose and the mass set above, as it turns the local inertia into world axes.
    rb.updateInertiaTensor();
    world.addRigidBody(&rb);
    r.inWorld = true;
    r.kinematic = kinematic;
    r.mass = mass;
    // Makes the next PrepareBody apply damping and frozen axes again.
    r.drag = r.angularDrag = r.dampedDt = -1.0f;
    r.constraints = -1;
    r.wasSleeping = false;
    b.sleeping_ = false;
    ++r.builds;
}

// Carries what changed on the component since the last step into Bullet. Runs after Build within
// the same Step, so a body just built gets its damping, constraints and pending pushes before it
// first moves.
void BodySimulation::PrepareBody(BodyRecord& r, float dt) {
    RigidBody& b = *r.body;
    btRigidBody& rb = *r.rb;
    const Transform& t = b.GetTransform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    // lastPosition and lastRotation hold what Build or WriteBack last saw, so any difference means
    // the transform was moved from outside, directly or through a parent. The comparison is exact,
    // so even a tiny move counts.
    if (!Vector3::ExactlyEqual(position, r.lastPosition) || !Quaternion::ExactlyEqual(rotation, r.lastRotation)) {
        const btTransform pose = Pose(position, rotation) * r.principal;
        rb.setWorldTransform(pose);
        // A kinematic body's velocity, which pushes what it meets, comes from its last pose and this one.
        if (!r.kinematic) {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        r.lastPosition = position;
        r.lastRotation = rotation;
    }
    const bool pushed = b.velocitySet_ || b.angularVelocitySet_ || !Vector3::ExactlyEqual(b.force_, Vector3::zero) ||
                        !Vector3::ExactlyEqual(b.torque_, Vector3::zero) ||
                        !Vector3::ExactlyEqual(b.angularAcceleration_, Vector3::zero) ||
                        !Vector3::ExactlyEqual(b.deltaVelocity_, Vector3::zero) ||
                        !Vector3::ExactlyEqual(b.angularImpulse_, Vector3::zero) ||
                        !Vector3::ExactlyEqual(b.deltaAngular_, Vector3::zero);
    // Taken and cleared before the kinematic return, so a request made while kinematic does not
    // take effect later, when the body is let go.
    const RigidBody::SleepRequest request = b.sleepRequest_;
    b.sleepRequest_ = RigidBody::SleepRequest::None;
    if (r.kinematic) {
        b.ClearPushes();
        return;
    }
    if (b.useGravity != r.useGravity) {
        r.useGravity = b.useGravity;
        rb.setFlags(b.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(b.useGravity ? Bt(gravity_) : btVector3(0, 0, 0));
        rb.activate(true);
    }
    // The step length is compared as well, because the damping value depends on it.
    if (b.drag != r.drag || b.angularDrag != r.angularDrag || dt != r.dampedDt) {
        r.drag = b.drag;
        r.angularDrag = b.angularDrag;
        r.dampedDt = dt;
        rb.setDamping(Damping(b.drag, dt), Damping(b.angularDrag, dt));
    }
    if (b.constraints != r.constraints) {
        r.constraints = b.constraints;
        const std::int32_t c = b.constraints;
        // A frozen axis gets factor 0, so freezing position Y alone gives (1, 0, 1).
        auto keep = [c](std::int32_t flag) { return (c & flag) != 0 ? 0.0f : 1.0f; };
        rb.setLinearFactor(btVector3(keep(FREEZE_POSITION_X), keep(FREEZE_POSITION_Y), keep(FREEZE_POSITION_Z)));
        rb.setAngularFactor(btVector3(keep(FREEZE_ROTATION_X), keep(FREEZE_ROTATION_Y), keep(FREEZE_ROTATION_Z)));
    }
    // Set velocities replace the old ones first and the changes are added after. Direct velocity
    // writes need the axis factors applied by hand; Bullet applies them itself to forces, torques
    // and torque impulses. With Y frozen, a set velocity of (3, 4, 0) and a change of (1, 1, 0)
    // give (4, 0, 0).
    if (pushed) {
        const btVector3 linearFactor = rb.getLinearFactor();
        const btVector3 angularFactor = rb.getAngularFactor();
        if (b.velocitySet_) rb.setLinearVelocity(Bt(b.velocity_) * linearFactor);
        if (b.angularVelocitySet_) rb.setAngularVelocity(Bt(b.angularVelocity_) * angularFactor);
        rb.setLinearVelocity(rb.getLinearVelocity() + Bt(b.deltaVelocity_) * linearFactor);
        rb.setAngularVelocity(rb.getAngularVelocity() + Bt(b.deltaAngular_) * angularFactor);
        rb.applyTorqueImpulse(Bt(b.angularImpulse_));
        rb.applyCentralForce(Bt(b.force_));
        // Torque for an angular acceleration: the world inertia (R I R^T) times it.
        const btMatrix3x3& R = rb.getWorldTransform().getBasis();
        // In the simulated frame the inertia is diagonal, so dividing by its inverse per axis is
        // enough: an inertia of 2 is stored as 0.5, and an acceleration of 3 needs a torque of 6.
        // An inverse of 0 gets no torque instead of a division by zero.
        const btVector3 alpha = R.transpose() * Bt(b.angularAcceleration_);
        const btVector3 inv = rb.getInvInertiaDiagLocal();
        const btVector3 local(inv.x() != 0 ? alpha.x() / inv.x() : 0, inv.y() != 0 ? alpha.y() / inv.y() : 0,
                              inv.z() != 0 ? alpha.z() / inv.z() : 0);
        rb.applyTorque(Bt(b.torque_) + R * local);
        rb.activate(true);
        // Each push acts for one step only; a lasting force has to be given again before the next.
        b.ClearPushes();
    }
    // Comes after the pushes, so a request to sleep wins over the velocities and the waking above.
    if (request == RigidBody::SleepRequest::Sleep) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setActivationState(ISLAND_SLEEPING);
    } else if (request == RigidBody::SleepRequest::Wake) {
        rb.activate(true);
    }
}

void BodySimulation::WriteBack(BodyRecord& r) {
    RigidBody& b = *r.body;
    const btRigidBody& rb = *r.rb;
    const bool sleeping = rb.getActivationState() == ISLAND_SLEEPING;
    b.sleeping_ = sleeping;
    b.velocity_ = Eng(rb.getLinearVelocity());
    b.angularVelocity_ = Eng(rb.getAngularVelocity());
    // The step in which a body falls asleep still writes its final pose; from the next one on, the
    // transform is left untouched until the body wakes.
    const bool still = sleeping && r.wasSleeping;
    r.wasSleeping = sleeping;
    if (still) return;
    // Undoes `principal`: with the centre of mass 1 above the object's origin, a simulated
    // position of (0, 4, 0) on an upright body puts the object at (0, 3, 0).
    const btTransform pose = rb.getWorldTransform() * r.principal.inverse();
    Transform& t = b.GetTransform();
    t.SetPositionAndRotation(Eng(pose.getOrigin()), Quaternion::Normalize(Eng(pose.getRotation())));
    // Read back: the next step tells a write of the transform by its pose differing from this one.
    r.lastPosition = t.Position();
    r.lastRotation = t.Rotation();
}

// Leaves the rest pose alone, so a joint attached again later returns to the same relation rather
// than to wherever the bodies are by then.
void BodySimulation::Detach(JointRecord& j) {
    if (!j.constraint) return;
    dynamics_->world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.own = j.connected = nullptr;
}

// Records how the connected body stands relative to the joint's object, once per connected body. A
// joint at (0, 2, 0), unrotated, and a body at (0, 3, 0) give (0, 1, 0). Step calls this before
// anything moves, so it is the pose the objects were set up in. Losing the connected body keeps
// the old rest pose, and getting the same one back does not take a new one.
void BodySimulation::TakeRestPoses() {
    for (auto& up : joints_) {
        JointRecord& j = *up;
        const CharacterJoint& c = *j.joint;
        const RigidBody* other = c.connectedBody.Get();
        if (!other || other == j.restWith || c.IsDestroyed()) continue;
        const Transform& a = c.GetTransform();
        const Transform& b = other->GetTransform();
        const Quaternion inverse = Quaternion::Inverse(Quaternion::Normalize(a.Rotation()));
        j.restPosition = inverse * (b.Position() - a.Position());
        j.restRotation = Quaternion::Normalize(inverse * Quaternion::Normalize(b.Rotation()));
        j.restWith = other;
    }
}

// Both bodies must be in the world and the rest pose must have been taken with `connected`; Step
// checks this before calling.
void BodySimulation::Attach(JointRecord& j, BodyRecord& own, BodyRecord& connected) {
    const CharacterJoint& c = *j.joint;
    j.anchor = c.anchor;
    j.axis = c.axis;
    j.swingAxis = c.swingAxis;
    j.scale = c.GetTransform().LossyScale();
    // Frames in each object's unscaled frame, then in the simulated frames (centre of mass) of the bodies.
    const btTransform inOwn = JointFrame(Vector3::Scale(c.anchor, j.scale), c.axis, c.swingAxis);
    // The same joint frame seen from the connected object at rest, so all angles are zero in the
    // rest pose. An anchor at (0, 0.5, 0) with the connected object resting at (0, 1, 0) lands at
    // (0, -0.5, 0) in that object.
    const btTransform inConnected = Pose(j.restPosition, j.restRotation).inverse() * inOwn;
    // The joint's own body comes first: the limits are of its turn against the connected body, whose frame Bullet
    // measures in the first body's.
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        *own.rb, *connected.rb, own.principal.inverse() * inOwn, connected.principal.inverse() * inConnected, RO_XYZ);
    // Equal lower and upper limits lock an axis, so the two anchors are held together.
    j.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    j.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    // NaN compares unequal to everything, so the ApplyLimits call below cannot return early.
    j.low = j.high = j.swing1 = j.swing2 = std::nanf("");
    ApplyLimits(j);
    // True turns off collisions between the two joined bodies, whose colliders usually overlap at
    // the joint.
    dynamics_->world.addConstraint(j.constraint.get(), true);
    // Filled in after ApplyLimits, which wakes the bodies only when these are set.
    j.own = &own;
    j.connected = &connected;
    j.ownBuilds = own.builds;
    j.connectedBuilds = connected.builds;
}

// Does nothing while the limits on the component are the ones last applied, so it is cheap to call
// in each step.
void BodySimulation::ApplyLimits(JointRecord& j) {
    const CharacterJoint& c = *j.joint;
    if (c.lowTwistLimit == j.low && c.highTwistLimit == j.high && c.swing1Limit == j.swing1 &&
        c.swing2Limit == j.swing2)
        return;
    j.low = c.lowTwistLimit;
    j.high = c.highTwistLimit;
    j.swing1 = c.swing1Limit;
    j.swing2 = c.swing2Limit;
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float a = Clamp(finite(c.lowTwistLimit), -180.0f, 180.0f);
    const float b = Clamp(finite(c.highTwistLimit), -180.0f, 180.0f);
    // Sorted because Bullet takes a lower limit above the upper one as a free axis: 30 and -20
    // become -20 to 30.
    const float low = a < b ? a : b, high = a < b ? b : a;
    // The sign is dropped, so -40 allows 40 degrees to either side, and 120 is cut to 89.
    const float swing1 = Clamp(std::fabs(finite(c.swing1Limit)), 0.0f, MAX_SWING1);
    const float swing2 = Clamp(std::fabs(finite(c.swing2Limit)), 0.0f, MAX_SWING2);
    j.constraint->setAngularLowerLimit(btVector3(low * DEGREES, -swing1 * DEGREES, -swing2 * DEGREES));
    j.constraint->setAngularUpperLimit(btVector3(high * DEGREES, swing1 * DEGREES, swing2 * DEGREES));
    // A sleeping body would not react to a tighter limit.
    if (j.own) j.own->rb->activate(true);
    if (j.connected) j.connected->rb->activate(true);
}

// Decides first what leaves and what is rebuilt, without touching Bullet, so that every constraint
// on such a body can be dropped before the body itself is taken out.
void BodySimulation::Step(float dt) {
    btDiscreteDynamicsWorld& world = dynamics_->world;
    TakeRestPoses();
    for (auto& up : bodies_) {
        BodyRecord& r = *up;
        const RigidBody& b = *r.body;
        const bool wanted = !b.IsDestroyed() && b.Object().ActiveInHierarchy();
        r.leaving = r.inWorld && !wanted;
        // Mass is compared only for dynamic bodies: a kinematic one is built with mass 0, which
        // would differ from its own mass in every step.
        r.rebuilding = wanted && (!r.inWorld || r.shapeDirty || b.isKinematic != r.kinematic ||
                                  (!b.isKinematic && BodyMass(b) != r.mass));
    }
    // Which body each joint should hold now; constraints go before the bodies they hold.
    auto recordOf = [](const RigidBody* body) { return body && !body->IsDestroyed() ? body->record_ : nullptr; };
    for (auto& up : joints_) {
        JointRecord& j = *up;
        if (!j.constraint) continue;
        const CharacterJoint& c = *j.joint;
        const bool gone = c.IsDestroyed() || !c.Object().ActiveInHierarchy() ||
                          recordOf(c.Object().GetComponent<RigidBody>()) != j.own ||
                          recordOf(c.connectedBody.Get()) != j.connected;
        const bool reframed = !Vector3::ExactlyEqual(c.anchor, j.anchor) || !Vector3::ExactlyEqual(c.axis, j.axis) ||
                              !Vector3::ExactlyEqual(c.swingAxis, j.swingAxis) ||
                              !Vector3::ExactlyEqual(c.GetTransform().LossyScale(), j.scale) ||
                              j.connected->body != j.restWith;
        // A rebuild takes the body out of the world and may move its centre of mass, which the
        // constraint's frames are measured from. The loop further down attaches the joint again in
        // the same step.
        if (gone || reframed || j.own->leaving || j.own->rebuilding || j.connected->leaving || j.connected->rebuilding)
            Detach(j);
    }
    bool reorder = false;
    for (auto& up : bodies_) {
        BodyRecord& r = *up;
        if (r.leaving) {
            world.removeRigidBody(r.rb.get());
            r.inWorld = false;
            reorder = true;
        } else if (r.rebuilding) {
            Build(r);
            reorder = true;
        }
    }
    for (auto& up : joints_) {
        JointRecord& j = *up;
        if (j.constraint) {
            ApplyLimits(j);
            continue;
        }
        const CharacterJoint& c = *j.joint;
        if (c.IsDestroyed() || !c.Object().ActiveInHierarchy()) continue;
        BodyRecord* own = recordOf(c.Object().GetComponent<RigidBody>());
        BodyRecord* connected = recordOf(c.connectedBody.Get());
        // A joint waits here until both of its bodies are simulated; it is tried again in each
        // step, so the order in which objects appear does not matter.
        if (own && connected && own != connected && own->inWorld && connected->inWorld && connected->body == j.restWith)
            Attach(j, *own, *connected);
    }

    // Parents write before their children, so that a child's world pose is the one simulated.
    for (auto& up : bodies_) {
        // Counted afresh in each step, which is how a change of parent is noticed. A root has
        // depth 0 and its child 1.
        int depth = 0;
        for (const Transform* t = up->body->GetTransform().Parent(); t; t = t->Parent())
            ++depth;
        reorder = reorder || depth != up->depth;
        up->depth = depth;
    }
    if (reorder) {
        order_.clear();
        for (auto& up : bodies_)
            if (up->inWorld) order_.push_back(up.get());
        // Stable, so bodies of equal depth keep the order in which they were added and the results
        // do not depend on the sort.
        std::stable_sort(order_.begin(), order_.end(),
                         [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    }

    for (BodyRecord* r : order_)
        PrepareBody(*r, dt);
    // With 0 substeps Bullet advances by exactly dt in one go instead of dividing it into its own
    // fixed steps, which matches the dt the damping was computed for.
    world.stepSimulation(dt, 0);
    // Kinematic bodies are left out: their transforms are the source of their pose, not the
    // result.
    for (BodyRecord* r : order_)
        if (!r->kinematic) WriteBack(*r);
}

} // namespace eng
