#pragma once

#include "framework/characters/LocomotionTypes.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>

namespace eng {
class CharacterController;
class SceneObject;
class Transform;
namespace nav {
class NavAgent;
}
} // namespace eng

namespace Tavrin::Core {
struct TargetPosition;
}

namespace Tavrin::Characters {

class CharacterLocomotion;

/// Base of the per-frame movement strategies of a character. Its locomotion holds exactly one and calls its
/// Update every frame; the system moves the body (through the capsule controller, or by handing the work to the
/// navigation agent), turns it, and says which of the two did the moving. The base holds what every system
/// shares: the aim and movement directions, dashing, curve-driven movement and sliding, and the common steps.
///
/// "The body" is the character's object, the one its capsule controller is on. Systems are made and owned by
/// CharacterLocomotion and live no longer than it.
class ILocomotionSystem {
public:
    /// Multiplying a vector by it component-wise removes its vertical part.
    static constexpr eng::Vector3 HORIZONTAL_PLANE{1.0f, 0.0f, 1.0f};
    static constexpr std::string_view AXIS_MOUSE_X = "Mouse X";
    static constexpr std::string_view AXIS_MOUSE_Y = "Mouse Y";
    /// Over the last this many metres (beyond the stop threshold) of a walk the character turns into its end
    /// rotation.
    static constexpr float SLOW_THRESHOLD = 1.0f;
    /// The least arrival distance of a walk, metres.
    static constexpr float STOP_THRESHOLD = 0.05f;
    /// Smoothing time of the sliding amount, seconds.
    static constexpr float SLIDING_SMOOTH = 0.35f;

    /// A rotation a movement command may ask for at its end.
    struct TargetRotation {
        bool hasRotation = false;
        eng::Quaternion rotation = eng::Quaternion::identity;

        TargetRotation() = default;
        /// The look rotation towards `direction` when `hasRotation` and the direction is not (almost) zero
        /// (squared length >= 1e-10); otherwise identity.
        TargetRotation(bool hasRotation_, eng::Vector3 direction) : hasRotation(hasRotation_) {
            if (hasRotation_ && direction.SqrMagnitude() >= 1e-10f) rotation = eng::Quaternion::LookRotation(direction);
        }
    };

    /// The facing in force: the mode and the target it turns to in the Target mode (the locomotion's own
    /// selector; null only before the first GetFaceDirection).
    struct DirectionData {
        FACE_DIRECTION direction = FACE_DIRECTION::MovementDirection;
        const Tavrin::Core::TargetPosition* target = nullptr;
    };

    /// The owner.
    CharacterLocomotion* characterLocomotion = nullptr;
    /// Where the character looks (world).
    eng::Vector3 aimDirection;
    /// Normalised direction of the last requested movement, or the aim when there was none.
    eng::Vector3 movementDirection;
    /// Turn value published to the character's state (Tank and Rotation systems).
    float pivotSpeed = 0.0f;
    /// Sliding down a slope steeper than the controller's slope limit.
    bool isSliding = false;
    /// Velocity while sliding, metres per second.
    eng::Vector3 slideDirection;

    eng::Vector3 dashVelocity;
    float dashStartTime = -100.0f;
    float dashDuration = 0.0f;
    float dashDrag = 10.0f;

    /// Not used by any step; kept with the record.
    eng::Vector3 rootMoveVelocity;
    /// Displacement over normalised time, forward, sideways and up, in units of rootMoveImpulse.
    eng::AnimationCurve rootMoveCurveForward;
    eng::AnimationCurve rootMoveCurveSides;
    eng::AnimationCurve rootMoveCurveVertical;
    /// The curve values already applied.
    float rootMoveDeltaForward = 0.0f;
    float rootMoveDeltaSides = 0.0f;
    float rootMoveDeltaVertical = 0.0f;
    float rootMoveStartTime = -100.0f;
    float rootMoveImpulse = 0.0f;
    /// How much of the vertical speed applies during the curve-driven movement.
    float rootMoveGravity = 0.0f;
    float rootMoveDuration = 0.0f;

    /// Smoothed 0..1 sliding amount and the velocity state of its smoothing.
    float slidingValue = 0.0f;
    float slidingSpeed = 0.0f;
    /// Reused result of GetFaceDirection.
    DirectionData cacheDirectionData;

    explicit ILocomotionSystem(CharacterLocomotion& owner) : characterLocomotion(&owner) {}
    ILocomotionSystem(const ILocomotionSystem&) = delete;
    ILocomotionSystem& operator=(const ILocomotionSystem&) = delete;
    virtual ~ILocomotionSystem() = default;

    /// Moves and turns the body for this frame; returns what moved it. Every system runs the base body first
    /// (the timers of dashing and curve-driven movement).
    virtual LOCOMOTION_SYSTEM Update() = 0;
    /// Told when another system replaces this one.
    virtual void OnDestroy() = 0;
    /// Applies the owner's animatorConstraint: KEEP_MOVEMENT walks on along the body's forward when no direction
    /// is asked for; KEEP_POSITION neither moves nor turns.
    virtual void UpdateAnimationConstraints(eng::Vector3& targetDirection, eng::Quaternion& targetRotation);
    /// Follows whether the body slides down ground steeper than the controller's slope limit, and how fast.
    virtual void UpdateSliding();

    bool IsDashing() const { return isDashing_; }
    bool IsRootMoving() const { return isRootMoving_; }

    /// Starts a dash along `direction` that covers about `impulse` metres: its velocity decays by 1 / (1 + drag ·
    /// dt) per frame once `duration` seconds have passed, and the dash ends when it falls below the run speed.
    void Dash(eng::Vector3 direction, float impulse, float duration, float drag);
    /// Starts `duration` seconds of movement driven by the three curves (over normalised time 0 to 1, scaled by
    /// `impulse`, in the body's own axes), with `gravityInfluence` of the vertical speed added.
    void RootMovement(float impulse, float duration, float gravityInfluence, const eng::AnimationCurve& acForward,
                      const eng::AnimationCurve& acSides, const eng::AnimationCurve& acVertical);
    void StopRootMovement() { isRootMoving_ = false; }

protected:
    /// Top speed for a move along `targetDirection`: the run speed (halved when the character cannot run), and,
    /// while it faces its movement, down to half again while it still has to turn towards it.
    float CalculateSpeed(eng::Vector3 targetDirection, bool isGrounded);
    /// The rotation to give the body this frame for a move along `targetDirection`, by the face mode in force;
    /// sets aimDirection and movementDirection.
    eng::Quaternion UpdateRotation(eng::Vector3 targetDirection);
    /// Moves the body by this frame's step of the curves, plus `verticalMovement` × rootMoveGravity.
    void UpdateRootMovement(eng::Vector3 verticalMovement);
    /// The owner's facing in force (its override when set), in cacheDirectionData.
    DirectionData& GetFaceDirection();

    /// The character's object.
    eng::SceneObject& BodyObject() const;
    eng::Transform& Body() const;
    eng::CharacterController* Controller() const;
    eng::nav::NavAgent* Agent() const;
    float DeltaTime() const;
    /// Game time, seconds.
    float Now() const;
    /// The capsule controller's Move by `velocity` × the frame time; nothing without a controller.
    void MoveBy(eng::Vector3 velocity) const;
    /// Sets the body's rotation, leaving the transform untouched when it already has it.
    void SetBodyRotation(eng::Quaternion rotation) const;
    /// LookRotation(direction), remembered for the last direction asked: a frame asks for the same one twice
    /// (its speed, then its rotation).
    eng::Quaternion LookTowards(eng::Vector3 direction);
    /// Disables an agent that is active and enabled.
    void DisableActiveAgent() const;
    /// Sets an agent, when there is one, not to drive the position nor the up axis.
    void AgentNotDriving() const;
    /// The animator's constraint on an agent that drives the body: KEEP_MOVEMENT pushes a halted agent along the
    /// body's forward at its speed, KEEP_POSITION stops it.
    void UpdateNavmeshAnimationConstraints() const;

private:
    eng::Vector3 lookFrom_;
    eng::Quaternion lookTo_ = eng::Quaternion::identity; // LookRotation(lookFrom_)
    bool isDashing_ = false;
    bool isRootMoving_ = false;
};

} // namespace Tavrin::Characters
