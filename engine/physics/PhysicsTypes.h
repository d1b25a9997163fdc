#pragma once

namespace eng {

/// Registers the collider types (Collider, BoxCollider, SphereCollider, CapsuleCollider, CharacterController),
/// RigidBody and CharacterJoint with the TypeRegistry so scene files can place them. Registering again is a no-op.
void RegisterPhysicsTypes();

} // namespace eng
