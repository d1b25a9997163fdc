/*
 * Gives the TypeRegistry each physics component with its base type, and the interpolation enum.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Collider has pure virtual functions, so it cannot be instantiated itself; it serves as the
    // base named by the four types below.
    r.Register<Collider, Behavior>("Collider", "");
    r.Register<BoxCollider, Collider>("BoxCollider", "");
    r.Register<SphereCollider, Collider>("SphereCollider", "");
    r.Register<CapsuleCollider, Collider>("CapsuleCollider", "");
    r.Register<CharacterController, Collider>("CharacterController", "");
    r.Register<RigidBody, Component>("RigidBody", "");
    // Derives from Component, not Behavior: it joins physics when created, not when enabled.
    r.Register<CharacterJoint, Component>("CharacterJoint", "");
    r.AddEnum(EnumOf<RigidBodyInterpolation>());
}

} // namespace eng
