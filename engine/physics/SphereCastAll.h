#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <vector>

namespace eng {

class PhysicsWorld;

/// How many hits SphereCastAll returns unless told otherwise.
inline constexpr std::size_t SPHERE_CAST_ALL_MAX_HITS = 50;

/// Every collider a sphere of `radius` meets when swept from `origin` along `direction` within `maxDistance`, on a
/// layer in `layerMask`: each collider once, where the sphere first touches it, nearest first (ties go to the lower
/// instance id, the older collider), the nearest `maxHits` of them. Distances, points and normals are as for
/// PhysicsWorld::SphereCast, the same Bullet sweep: a collider the sphere overlaps at the start is passed over when
/// the sphere moves away from it. Nothing is met with a zero direction, a negative or NaN radius or distance, or a
/// non-finite origin; distances past PhysicsWorld::MAX_RAY_DISTANCE are cut to it.
std::vector<RaycastHit> SphereCastAll(PhysicsWorld& physics, Vector3 origin, float radius, Vector3 direction,
                                      float maxDistance, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Collide,
                                      std::size_t maxHits = SPHERE_CAST_ALL_MAX_HITS);

} // namespace eng
