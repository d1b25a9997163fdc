/*
 * Sweeps a sphere through the Bullet world and returns the colliders it meets as a sorted, trimmed
 * list. SphereCastAll checks its arguments, then hands an AllHits callback to Bullet, which asks
 * needsCollision about each candidate and reports contacts to addSingleResult. Those are gathered
 * in two vectors, `hits` and `fractions`, that match by index. The match ends with the sort, so
 * distances are filled in before it.
 */
#include "engine/physics/SphereCastAll.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Keeps the nearest touch of every collider the sweep meets; Bullet reports each object once per sweep, but a
/// collider is matched by identity anyway so the list holds each at most once.
struct AllHits final : btCollisionWorld::ConvexResultCallback {
    int mask;
    QueryTriggers triggers;
    std::vector<RaycastHit> hits;
    std::vector<float> fractions;

    AllHits(int m, QueryTriggers t) : mask(m), triggers(t) {}

    static Collider* ColliderOf(const btCollisionObject* object) {
        return static_cast<Collider*>(object->getUserPointer());
    }

    // Replaces Bullet's own group and mask test, so the layer mask and trigger setting decide
    // alone. Objects without a Collider behind their user pointer are passed over.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && !c->IsDestroyed() && InLayerMask(mask, c->Object().Layer()) &&
               !(triggers == QueryTriggers::Ignore && c->isTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject);
        // Only the basis is applied to a local normal: a direction turns with the object but does
        // not shift with its position.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The distance stays 0 here because the callback knows only the fraction of the sweep, not
        // its length.
        RaycastHit hit{
            c, {r.m_hitPointLocal.x(), r.m_hitPointLocal.y(), r.m_hitPointLocal.z()}, {n.x(), n.y(), n.z()}, 0.0f};
        auto same = std::find_if(hits.begin(), hits.end(), [c](const RaycastHit& h) { return h.collider == c; });
        if (same == hits.end()) {
            hits.push_back(hit);
            fractions.push_back(r.m_hitFraction);
        } else if (r.m_hitFraction < fractions[static_cast<std::size_t>(same - hits.begin())]) {
            *same = hit;
            fractions[static_cast<std::size_t>(same - hits.begin())] = r.m_hitFraction;
        }
        // Not lowered: every object along the whole sweep is still wanted.
        return m_closestHitFraction;
    }
};

} // namespace

std::vector<RaycastHit> SphereCastAll(PhysicsWorld& physics, Vector3 origin, float radius, Vector3 direction,
                                      float maxDistance, int layerMask, QueryTriggers triggers, std::size_t maxHits) {
    const Vector3 dir = direction.Normalized();
    // The negated comparisons also refuse NaN, which compares false with everything. An infinite
    // maxDistance passes and is cut below.
    if (!Finite(origin) || dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f) || !(radius >= 0.0f) ||
        !std::isfinite(radius) || maxHits == 0)
        return {};
    const float length = maxDistance < PhysicsWorld::MAX_RAY_DISTANCE ? maxDistance : PhysicsWorld::MAX_RAY_DISTANCE;
    if (length == 0.0f) return {};
    // Comes before the sweep, which tests the collision objects as Bullet holds them at that
    // moment.
    physics.SyncTransforms();
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z));
    const Vector3 end = origin + dir * length;
    const btTransform to(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z));
    AllHits all(layerMask, triggers);
    physics.BulletWorld().convexSweepTest(&sphere, from, to, all);

    std::vector<RaycastHit>& hits = all.hits;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // The fraction runs from 0 at `from` to 1 at `to`: 0.25 of a sweep 20 long gives a
        // distance of 5.
        hits[i].distance = all.fractions[i] * length;
        Vector3 normal = hits[i].normal.Normalized();
        // The surface's normal faces the sphere that came at it.
        if (Vector3::Dot(normal, dir) > 0.0f) normal = -normal;
        hits[i].normal = normal;
    }
    // Breaking ties by id keeps the result independent of the order in which Bullet reported the
    // hits, since std::sort does not preserve the order of equals.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    // Cutting after the sort is what makes the survivors the nearest ones.
    if (hits.size() > maxHits) hits.resize(maxHits);
    return hits;
}

} // namespace eng
