#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace eng {

class FieldRanges;
class PhysicsWorld;
struct BodyRecord;

/// How a push given to a body counts.
enum class ForceMode : std::uint8_t {
    Force,          ///< newtons, applied over the next fixed step: Δv = F · dt / mass
    Acceleration,   ///< metres per second², over the next fixed step, whatever the mass: Δv = a · dt
    Impulse,        ///< newton-seconds, at once: Δv = J / mass
    VelocityChange, ///< metres per second, at once, whatever the mass: Δv = v
};

/// Whether a body's visible pose is smoothed between fixed steps.
enum class RigidBodyInterpolation : std::int32_t { None = 0, Interpolate = 1, Extrapolate = 2 };

/// Axes along or about which the simulation may not move a body (world axes), or'ed into RigidBody::constraints.
enum RigidBodyConstraint : std::int32_t {
    FREEZE_POSITION_X = 2,
    FREEZE_POSITION_Y = 4,
    FREEZE_POSITION_Z = 8,
    FREEZE_ROTATION_X = 16,
    FREEZE_ROTATION_Y = 32,
    FREEZE_ROTATION_Z = 64,
};

/// A body of the physics world. The colliders on its object, and on the objects below it that have no body of
/// their own, are its parts: they move with its transform and never make contacts with each other.
///
/// A body is what makes contacts (see PhysicsWorld): a trigger volume reports what enters it only when one of the
/// two has a body. A dynamic body (not kinematic) is simulated in the fixed step: gravity, forces, collisions with
/// the other colliders and joints move it, and its transform is written after each step. Its centre of mass and
/// inertia come from its solid colliders, taken as of one density; a body without any has its centre at its
/// origin. A kinematic body is moved only through its transform (by scripts and animation); the simulation reads
/// its pose before each step, so dynamic bodies are pushed by it. Writing the transform of a dynamic body moves it
/// there at the next step (a teleport; its velocity stays).
///
/// The fields may be written directly; each step reads them. A body takes part while its object is active in the
/// hierarchy; one destroyed or switched off leaves the simulation with its joints.
class RigidBody : public Component {
public:
    /// Kilograms; values below 1e-7 count as 1e-7.
    float mass = 1.0f;
    /// Linear damping: each fixed step of dt the velocity is divided by (1 + drag · dt).
    float drag = 0.0f;
    /// The same for the angular velocity.
    float angularDrag = 0.05f;
    /// Whether the world's gravity pulls it.
    bool useGravity = true;
    /// Moved only through its transform (by scripts and animation), never by forces or collisions.
    bool isKinematic = false;
    /// Stored for the scene data; the visible pose is the simulated one, written at each fixed step.
    RigidBodyInterpolation interpolation = RigidBodyInterpolation::None;
    /// RigidBodyConstraint flags.
    std::int32_t constraints = 0;

    template <class V> void Fields(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("interpolation", interpolation);
        v("constraints", constraints);
    }
    static void Ranges(FieldRanges& r);

    ~RigidBody() override;
    /// Joins the physics world; the colliders below now belong to this body.
    void OnCreated() override;
    /// Leaves the physics world; the colliders below no longer belong to it.
    void OnDestroyed() override;

    /// Switches between kinematic and dynamic; takes effect at the next fixed step.
    void SetKinematic(bool kinematic) { isKinematic = kinematic; }

    /// Metres per second, as of the last fixed step or as last set.
    Vector3 Velocity() const { return velocity_; }
    /// Sets the velocity of a dynamic body from the next step on, and wakes it.
    void SetVelocity(Vector3 velocity);
    /// Radians per second about each world axis, as of the last fixed step or as last set.
    Vector3 AngularVelocity() const { return angularVelocity_; }
    /// Sets the angular velocity of a dynamic body from the next step on, and wakes it.
    void SetAngularVelocity(Vector3 velocity);

    /// Pushes a dynamic body at its centre of mass (nothing for a kinematic one or a non-finite push); wakes it.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Turns a dynamic body about its centre of mass; `torque` in world axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point: the push at the centre of mass and the turn of its lever arm.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// A push away from `position`, of `force` at the centre of mass falling linearly to nothing at `radius`
    /// (radius 0: `force` at any distance); nothing beyond `radius`. The explosion seems to lie
    /// `upwardsModifier` metres below `position`, which lifts what it pushes.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// World position of the centre of mass (its origin until the body was first simulated).
    Vector3 WorldCenterOfMass() const;

    /// Whether the simulation has put it to sleep (at rest for a while); a sleeping body does not move until
    /// something touches or pushes it.
    bool IsSleeping() const { return sleeping_; }
    /// Puts it to sleep at the next step, with no velocity.
    void Sleep();
    /// Wakes it at the next step.
    void WakeUp();

private:
    friend class PhysicsWorld;
    friend class BodySimulation;

    void ClearPushes();

    PhysicsWorld* physics_ = nullptr;
    BodyRecord* record_ = nullptr;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 centerOfMass_; // in the object's unscaled local frame
    // Pushes since the last step: force and torque to apply over it, velocity changes to add before it.
    Vector3 force_;
    Vector3 torque_;
    Vector3 angularAcceleration_; // turned into torque through the inertia
    Vector3 deltaVelocity_;
    Vector3 angularImpulse_; // applied through the inverse inertia
    Vector3 deltaAngular_;
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    bool sleeping_ = false;
    enum class SleepRequest : std::uint8_t { None, Sleep, Wake } sleepRequest_ = SleepRequest::None;
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::RigidBodyInterpolation>();
