#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace eng {

class CharacterJoint;
class Collider;
class RigidBody;
struct BodyRecord;
struct JointRecord;

/// The Bullet shape of a collider's world shape (scale applied); boxes keep their margin inside their faces.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);

/// The stand-in of a solid collider that belongs to no body: a static object of the simulation with the shape the
/// queries use. Owned by the collider's entry in PhysicsWorld.
struct StaticStandIn {
    StaticStandIn();
    StaticStandIn(StaticStandIn&&) noexcept;
    StaticStandIn& operator=(StaticStandIn&&) noexcept;
    ~StaticStandIn();

    std::unique_ptr<btCollisionObject> object;
    const btCollisionShape* shape = nullptr; // the shape it was added with
    bool added = false;
};

/// The rigid-body simulation behind PhysicsWorld (engine/physics only): the bodies and joints registered with
/// it, and a Bullet dynamics world of its own, made once the first dynamic body takes part. Until then nothing is
/// simulated and colliders need no stand-ins. Colliders reach it through PhysicsWorld, which tells it which body
/// each solid collider belongs to (its part) or gives it a static stand-in.
///
/// One fixed step: bodies that left (destroyed, switched off) go out with their joints; bodies whose parts,
/// mass or kinematic flag changed are rebuilt and added again; joints whose two bodies take part take hold;
/// kinematic bodies take their transforms' poses and dynamic ones whose transforms were written are moved
/// there; pushes are applied; one Bullet step of the fixed step's length runs; dynamic bodies that are awake
/// write their transforms, parents before children.
class BodySimulation {
public:
    BodySimulation();
    BodySimulation(const BodySimulation&) = delete;
    BodySimulation& operator=(const BodySimulation&) = delete;
    ~BodySimulation();

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);

    void AddBody(RigidBody& body);
    /// Drops the body and the constraints that hold it; its parts are forgotten (their entries must forget it).
    void RemoveBody(RigidBody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    /// The colliders that are parts of `body`.
    std::vector<Collider*> PartsOf(const RigidBody& body) const;

    /// Whether the Bullet dynamics world is made.
    bool Running() const { return dynamics_ != nullptr; }
    /// Whether a dynamic body takes part (or would, once running).
    bool WantsToRun() const;
    /// Makes the dynamics world; the caller then tells it of every collider.
    void Start();

    /// The collider belongs to `body` (registered) with `shape` (in the world) now: added, moved or reshaped. Only
    /// while running.
    void SetPart(RigidBody& body, Collider& collider, const ColliderShape& shape);
    void RemovePart(RigidBody& body, Collider& collider);
    /// Places (adds, moves, reshapes) the static stand-in of a collider with no body. Only while running.
    void PlaceStatic(StaticStandIn& standIn, btCollisionShape& shape, const ColliderShape& world, Collider& collider);
    void RemoveStatic(StaticStandIn& standIn);

    /// Takes the rest pose of every joint whose connected body is new to it. Step does this too; call it at the
    /// fixed steps before running, so that a joint's rest pose is the one it was made in.
    void TakeRestPoses();
    /// One fixed step of `dt` seconds. Only while running.
    void Step(float dt);

    /// Registered bodies, and those in the simulation now.
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t SimulatedBodyCount() const;
    /// Joints holding their bodies now.
    std::size_t HoldingJointCount() const;

private:
    struct Dynamics;
    void Build(BodyRecord& r);
    void PrepareBody(BodyRecord& r, float dt);
    void WriteBack(BodyRecord& r);
    void Detach(JointRecord& j);
    void Attach(JointRecord& j, BodyRecord& own, BodyRecord& connected);
    void ApplyLimits(JointRecord& j);

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Dynamics> dynamics_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<BodyRecord*> order_; // bodies in the simulation by depth in the hierarchy, parents first
};

} // namespace eng
