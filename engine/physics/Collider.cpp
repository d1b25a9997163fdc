#include "engine/physics/Collider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

void Collider::Ranges(FieldRanges& r) {
    r.Finite("center");
}

Collider::~Collider() {
    // Freed without its disabled hook (a World torn down after a quit): leave no dangling entry behind.
    if (physics_) physics_->Remove(*this, false);
}

void Collider::OnEnabled() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->Add(*this);
}

RigidBody* Collider::AttachedBody() const {
    RigidBody* body = Object().GetComponentInParent<RigidBody>();
    return body && !body->IsDestroyed() ? body : nullptr;
}

void Collider::SetCenter(Vector3 value) {
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (physics_) physics_->MarkChanged(*this);
}

void Collider::OnDisabled() {
    if (physics_) physics_->Remove(*this);
}

} // namespace eng
