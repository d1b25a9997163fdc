#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btCollisionWorld;

namespace eng {

class CharacterJoint;
class Collider;
class RigidBody;
class SceneObject;
class World;

/// The physics of one World, made beside it and found through World::GetService<PhysicsWorld>(): a Bullet
/// collision world holding every live collider, the queries on it, and the contacts of its bodies.
///
/// Before each query it brings Bullet up to date, in proportion to what changed: the World's TransformChangeList
/// names the transforms that moved or changed parent since the last query, and the colliders at and below them
/// are rebuilt; setters of collider fields flag their collider. Direct writes of collider fields (see Collider)
/// are looked for once a frame, by the frame's first query or contact step: a look at every collider, a few
/// nanoseconds each. Colliders enabled in bulk (a scene load) are built at the end of that frame, so the next
/// frame's first query does not pay for them.
///
/// Bullet's broadphase tree finds the candidates; the shapes themselves are tested exactly, without Bullet's
/// collision margins and iterative convex casts, which are centimetres off on boxes. Results are the same for
/// the same scene and calls: a ray's hit is the nearest, ties going to the collider with the lower instance
/// id (the older); lists are sorted the same way. A ray that starts inside a collider does not hit that
/// collider, as Bullet's own ray tests leave a convex shape alone from within; it hits what lies beyond.
///
/// Contacts. At each fixed step, after the behaviours' fixed hooks, it finds the pairs of colliders that overlap
/// (touching counts, tested as exactly as the queries) and compares them with the pairs of the step before: a new
/// pair enters, a pair still there stays, a pair gone exits. A pair counts only when at least one of its two
/// colliders belongs to a body — a RigidBody, kinematic or not, on its object or the nearest ancestor that has
/// one — and they do not belong to the same body. So colliders without a body (static ones) make no contacts with
/// each other, whether triggers or not. A pair with a trigger in it (two triggers too) makes trigger events:
/// enter, then a stay at every later step, then exit. Two solid colliders make collision events: begin and end.
/// A collider that leaves the physics world (disabled, its object switched off, destroyed) ends its pairs at the
/// next step with an exit or end; a collider made a trigger (or solid) mid-contact ends its pair and begins one of
/// the other kind. There are no fixed steps, and so no events, at time scale 0.
///
/// The events go to the ContactHooks of the enabled behaviours on the two colliders' objects: first every exit and
/// end, then every enter, begin and stay, each in the order of the pairs — by the lower instance id of the two
/// colliders, then the higher — and for each pair the older collider's object first. A step finds all of its
/// pairs before any hook runs, so hooks may move, disable or destroy anything; what they change counts from the
/// next step.
///
/// Bodies. RigidBody components are simulated at each fixed step, before the contacts are found: see RigidBody,
/// CharacterJoint and BodySimulation. A scene without dynamic bodies costs the step nothing.
///
/// One per World; destroy it before its World. Colliders, bodies and joints live before it was made are taken in.
class PhysicsWorld {
public:
    /// Longest ray tested: longer rays, unlimited ones included, are cut to this length (metres).
    static constexpr float MAX_RAY_DISTANCE = 1e6f;

    /// Registers as the World's physics service and takes in the colliders already live in it.
    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    /// Lets go of every collider (they stay, outside any physics) and unregisters from the World.
    ~PhysicsWorld();

    World& GetWorld() const { return world_; }

    /// The nearest collider the ray enters within `maxDistance`, on a layer in `layerMask`. A ray with a zero
    /// direction, a non-finite origin or a negative or NaN distance hits nothing.
    std::optional<RaycastHit> Raycast(Ray ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      int layerMask = DEFAULT_RAYCAST_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider the ray enters, nearest first (ties by instance id); each collider at most once.
    std::vector<RaycastHit> RaycastAll(Ray ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                       int layerMask = DEFAULT_RAYCAST_LAYERS,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider overlapping (or touching) the box, in ascending distance of the collider's world centre
    /// from `center`, ties by instance id. Negative half extents count as their absolute values.
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                      Quaternion orientation = Quaternion::identity, int layerMask = ALL_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider overlapping (or touching) the sphere, ordered as OverlapBox. A negative or NaN radius
    /// finds nothing.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ALL_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    /// The first collider a capsule meets when swept along `direction` within `maxDistance`: the capsule's axis
    /// runs from `point1` to `point2` (the centres of its caps). The hit's distance is how far the capsule went;
    /// its point and normal are on the surface touched. A collider the capsule overlaps at the start is passed
    /// over when the capsule moves away from it, met at distance 0 when it moves into it. Colliders on the object
    /// `ignore` are passed over. These are Bullet's sweeps: hits come within a millimetre short of the touch, and
    /// the edges of boxes are rounded by Bullet's margin (up to 4 cm). Nothing is met with a zero direction, a
    /// negative or NaN radius or distance, or a non-finite point.
    std::optional<RaycastHit> CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                          float maxDistance = std::numeric_limits<float>::infinity(),
                                          int layerMask = DEFAULT_RAYCAST_LAYERS,
                                          QueryTriggers triggers = QueryTriggers::Collide,
                                          const SceneObject* ignore = nullptr);
    /// CapsuleCast with a sphere.
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                         int layerMask = DEFAULT_RAYCAST_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    /// Where the ray enters `collider` alone within `maxDistance`, tested exactly; none when the collider is not
    /// in this physics world.
    std::optional<RaycastHit> RaycastCollider(const Collider& collider, Ray ray, float maxDistance);

    /// The pull on every dynamic body that uses gravity, in metres per second² (default (0, -9.81, 0)); only
    /// finite values are taken.
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    /// Bodies in the simulation as of the last fixed step (none before the first dynamic body took part).
    std::size_t SimulatedBodyCount() const;

    /// Pushes moved transforms and changed collider fields into Bullet, and drops destroyed colliders. Every
    /// query does this first; call it only before using BulletWorld() directly.
    void SyncTransforms();
    /// Colliders registered (live, or destroyed this frame and not yet dropped).
    std::size_t ColliderCount() const;
    /// Pairs of colliders in contact (trigger or collision) as the last fixed step found them.
    std::size_t ContactCount() const;
    /// The Bullet world behind the queries, for engine code and benchmarks that talk to Bullet directly: each
    /// object's user pointer is its Collider. Add or remove no objects, and call SyncTransforms first.
    btCollisionWorld& BulletWorld();

private:
    friend class CharacterJoint;
    friend class Collider;
    friend class RigidBody;
    struct Impl;

    void Add(Collider& collider);
    /// Takes the collider out; `alive` is false from its destructor, when it can no longer be kept for the exits
    /// of its contacts.
    void Remove(Collider& collider, bool alive = true);
    /// Rebuilds the collider's shape at the next query.
    void MarkChanged(Collider& collider);
    /// A body was made or freed at `root`: the colliders below find their bodies again at the next query.
    void BodiesChanged(Transform& root);
    void AddBody(RigidBody& body);
    /// `alive` is false from its destructor, when its object may be gone.
    void RemoveBody(RigidBody& body, bool alive = true);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

    World& world_;
    std::unique_ptr<Impl> impl_;
    int endOfFrameHook_ = 0;
    int fixedStepHook_ = 0;
};

} // namespace eng
