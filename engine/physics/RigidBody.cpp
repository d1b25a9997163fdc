#include "engine/physics/RigidBody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void RigidBody::OnCreated() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->BodiesChanged(GetTransform());
}

void RigidBody::OnDestroyed() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->BodiesChanged(GetTransform());
}

} // namespace eng
