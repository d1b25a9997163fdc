#pragma once

#include "engine/nav/BuildInput.h"

namespace eng {
class Scene;
class World;
} // namespace eng

namespace eng::nav {

/// Collects what the walkable mesh of a scene is cut from into `out` (appended): the triangles of every static
/// collider and every enabled NavLink, in hierarchy order, so the same scene gives the same input bit for bit.
///
/// A collider counts when it is enabled on an active object, is no trigger, its object's layer is in `layerMask`,
/// and it belongs to no RigidBody (on its object or an ancestor): a body, kinematic or not, is something that moves.
/// Only the plain box, sphere and capsule colliders count (derived types, such as a character's capsule, do not).
/// A collider whose pose or size is not finite is left out, as the physics queries leave it out.
void GatherStaticGeometry(const Scene& scene, int layerMask, BuildInput& out);
/// The same over every loaded scene of the World, in load order (the scene of kept objects is left out).
void GatherStaticGeometry(const World& world, int layerMask, BuildInput& out);

} // namespace eng::nav
