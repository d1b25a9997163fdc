/*
 * Ties a joint's lifetime to the physics world: creation hands it to the World's PhysicsWorld, if
 * there is one, and destruction takes it out.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void CharacterJoint::Ranges(FieldRanges& r) {
    r.Finite("anchor").Finite("axis").Finite("swingAxis");
    r.Between("lowTwistLimit", -180.0f, 180.0f).Between("highTwistLimit", -180.0f, 180.0f);
    r.Between("swing1Limit", 0.0f, 180.0f).Between("swing2Limit", 0.0f, 180.0f);
}

CharacterJoint::~CharacterJoint() {
    // Covers a joint freed without OnDestroyed; after an earlier removal physics_ is null and
    // nothing happens.
    if (physics_) physics_->RemoveJoint(*this);
}

void CharacterJoint::OnCreated() {
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->AddJoint(*this);
}

void CharacterJoint::OnDestroyed() {
    if (physics_) physics_->RemoveJoint(*this);
}

} // namespace eng
