/*
 * Collects what callers ask of a body between fixed steps and holds it until the simulation reads
 * it. Velocities, pushes and sleep requests land in plain fields here, so no call moves the
 * transform itself. Pushes add up until ClearPushes empties them, while a velocity set twice keeps
 * the last value. Creation and destruction hooks tie the body to the PhysicsWorld of its World.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

template <> const eng::EnumInfo& eng::EnumOf<eng::RigidBodyInterpolation>() {
    // The numbers must match the enumerators in the header.
    static const EnumInfo info{"RigidBodyInterpolation", {{"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2}}};
    return info;
}

namespace eng {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void RigidBody::Ranges(FieldRanges& r) {
    r.AtLeast("mass", 0.0f).AtLeast("drag", 0.0f).AtLeast("angularDrag", 0.0f);
}

RigidBody::~RigidBody() {
    // Freed without its destroyed hook (a World torn down after a quit): leave no dangling record behind.
    if (physics_) physics_->RemoveBody(*this, false);
}

void RigidBody::OnCreated() {
    // Without a physics service the body stays unregistered; a PhysicsWorld made later takes it
    // in.
    if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->AddBody(*this);
}

void RigidBody::OnDestroyed() {
    if (physics_) physics_->RemoveBody(*this);
}

void RigidBody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity)) return;
    velocity_ = velocity;
    // Marks the value as a caller's, since velocity_ also holds the result of the last step.
    velocitySet_ = true;
    sleeping_ = false;
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
    if (!Finite(velocity)) return;
    angularVelocity_ = velocity;
    angularVelocitySet_ = true;
    sleeping_ = false;
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic || !Finite(force)) return;
    // Keeps the impulse division finite at mass 0, which Ranges allows.
    const float m = mass > 1e-7f ? mass : 1e-7f;
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        // Scaled by mass to share the force sum: 3 m/s² on 2 kg adds 6 N, which gives 3 m/s²
        // again.
        force_ += force * m;
        break;
    case ForceMode::Impulse:
        deltaVelocity_ += force / m;
        break;
    case ForceMode::VelocityChange:
        deltaVelocity_ += force;
        break;
    }
    sleeping_ = false;
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic || !Finite(torque)) return;
    // Unlike AddForce, each mode has its own sum, because converting between them takes the
    // inertia, not just the mass.
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Acceleration:
        angularAcceleration_ += torque;
        break;
    case ForceMode::Impulse:
        angularImpulse_ += torque;
        break;
    case ForceMode::VelocityChange:
        deltaAngular_ += torque;
        break;
    }
    sleeping_ = false;
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!Finite(position)) return;
    AddForce(force, mode);
    AddTorque(Vector3::Cross(position - WorldCenterOfMass(), force), mode);
}

void RigidBody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(position)) return;
    const Vector3 center = WorldCenterOfMass();
    const float distance = (center - position).Magnitude();
    if (radius > 0.0f && distance > radius) return;
    // With force 100 and radius 10, a centre 4 away gets 1 - 0.4 = 0.6, a push of 60. Distance is
    // measured from the true position; the lowered one only sets the direction.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const Vector3 from = position - Vector3::up * upwardsModifier;
    AddForce((center - from).Normalized() * (force * falloff), mode);
}

Vector3 RigidBody::WorldCenterOfMass() const {
    const Transform& t = GetTransform();
    // No scale is applied, as the offset is kept in the unscaled local frame.
    return t.Position() + Quaternion::Normalize(t.Rotation()) * centerOfMass_;
}

void RigidBody::Sleep() {
    sleepRequest_ = SleepRequest::Sleep;
    // Set at once so that IsSleeping agrees before the next step.
    sleeping_ = true;
}

void RigidBody::WakeUp() {
    sleepRequest_ = SleepRequest::Wake;
    sleeping_ = false;
}

void RigidBody::ClearPushes() {
    force_ = torque_ = angularAcceleration_ = Vector3::zero;
    deltaVelocity_ = angularImpulse_ = deltaAngular_ = Vector3::zero;
    // The velocities themselves stay readable; only their set marks are dropped.
    velocitySet_ = angularVelocitySet_ = false;
}

} // namespace eng
