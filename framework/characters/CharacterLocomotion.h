#pragma once

#include "framework/characters/ILocomotionSystem.h"
#include "framework/characters/LocomotionTypes.h"

#include "framework/scripting/TargetPosition.h"

#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Tavrin::Characters {

class Character;

/// The movement engine of a Character: a plain object held in the character's `characterLocomotion` field, not
/// a component. It keeps the movement settings, owns the one active locomotion system that moves the body each
/// frame, integrates gravity into a vertical speed, handles jumps (with a grace period after leaving the ground)
/// and landings, and after every frame writes the character's State.
///
/// Every movement command selects the system that serves it; a system stays active until another command
/// replaces it. Commands never fail and store numbers as given.
class CharacterLocomotion {
public:
    using ANIM_CONSTRAINT = Characters::ANIM_CONSTRAINT;
    using LOCOMOTION_SYSTEM = Characters::LOCOMOTION_SYSTEM;
    using FACE_DIRECTION = Characters::FACE_DIRECTION;
    using OVERRIDE_FACE_DIRECTION = Characters::OVERRIDE_FACE_DIRECTION;
    using STEP = Characters::STEP;

    /// Seconds after leaving the ground in which a jump is still allowed.
    static constexpr float JUMP_COYOTE_TIME = 0.3f;
    /// On the ground the vertical speed never falls below this, metres per second.
    static constexpr float MAX_GROUND_VSPEED = -9.8f;
    /// Seconds after the last grounded frame in which the state still reads grounded.
    static constexpr float GROUND_TIME_OFFSET = 0.1f;
    /// Acceleration given to the navigation agent, metres per second².
    static constexpr float ACCELERATION = 25.0f;

    /// Whether player input may steer the character.
    bool isControllable = true;
    /// While true the character refuses jumps and dashes.
    bool isBusy = false;
    /// Top speed, metres per second.
    float runSpeed = 4.0f;
    /// Turning speed, degrees per second.
    float angularSpeed = 540.0f;
    /// Vertical acceleration, metres per second².
    float gravity = -9.81f;
    /// Limit of the vertical speed; only its magnitude counts.
    float maxFallSpeed = -100.0f;
    /// False halves the top speed.
    bool canRun = true;
    bool canJump = true;
    /// Vertical speed a jump gives, metres per second.
    float jumpForce = 6.0f;
    /// Jumps allowed in one airborne chain.
    std::int32_t jumpTimes = 1;
    /// Least seconds between two jumps.
    float timeBetweenJumps = 0.5f;
    /// Factor of the force the character puts on physics bodies it runs into.
    float pushForce = 1.0f;
    /// The last ground normal, written by the character's contact handling.
    eng::Vector3 terrainNormal = eng::Vector3::up;
    /// Current vertical speed, metres per second.
    float verticalSpeed = 0.0f;
    /// When not None, replaces faceDirection.
    OVERRIDE_FACE_DIRECTION overrideFaceDirection = OVERRIDE_FACE_DIRECTION::None;
    /// Target of the override's Target mode.
    Tavrin::Core::TargetPosition overrideFaceDirectionTarget;
    /// Where the character turns to.
    FACE_DIRECTION faceDirection = FACE_DIRECTION::MovementDirection;
    /// Target of the Target mode.
    Tavrin::Core::TargetPosition faceDirectionTarget;
    /// Whether move-to and follow commands use the navigation agent.
    bool canUseNavigationMesh = false;
    /// Obstacle-avoidance quality (0 none to 4 best), copied to the agent every frame it moves the body.
    std::int32_t avoidanceType = 3;
    /// Game time of the last grounded frame and of the last jump, seconds.
    float lastGroundTime = 0.0f;
    float lastJumpTime = 0.0f;
    /// Jumps made since last grounded.
    std::int32_t jumpChain = 0;
    /// The owner; set by Setup.
    eng::Ref<Character> character;
    /// Set by the animator while a state or gesture constrains movement.
    ANIM_CONSTRAINT animatorConstraint = ANIM_CONSTRAINT::NONE;
    /// The capsule controller on the character's object; found by Setup (null when there is none).
    eng::Ref<eng::CharacterController> characterController;
    /// Made by GenerateNavmeshAgent; null unless the character may use the navigation mesh.
    eng::Ref<eng::nav::NavAgent> navmeshAgent;
    /// False stops gravity integration.
    bool useGravity = true;

    template <class V> void Fields(V& v) {
        v("isControllable", isControllable);
        v("isBusy", isBusy);
        v("runSpeed", runSpeed);
        v("angularSpeed", angularSpeed);
        v("gravity", gravity);
        v("maxFallSpeed", maxFallSpeed);
        v("canRun", canRun);
        v("canJump", canJump);
        v("jumpForce", jumpForce);
        v("jumpTimes", jumpTimes);
        v("timeBetweenJumps", timeBetweenJumps);
        v("pushForce", pushForce);
        v("overrideFaceDirection", overrideFaceDirection);
        v("overrideFaceDirectionTarget", overrideFaceDirectionTarget);
        v("faceDirection", faceDirection);
        v("faceDirectionTarget", faceDirectionTarget);
        v("canUseNavigationMesh", canUseNavigationMesh);
        v("avoidanceType", avoidanceType);
        v("useGravity", useGravity);
    }

    CharacterLocomotion();
    ~CharacterLocomotion();
    CharacterLocomotion(const CharacterLocomotion&) = delete;
    CharacterLocomotion& operator=(const CharacterLocomotion&) = delete;

    /// Binds to `owner` when it wakes: finds its capsule controller, makes the navigation agent when the mesh may
    /// be used, and leaves the character standing with the Directional system.
    void Setup(Character& owner);
    /// One frame: the active system moves the body (with last frame's vertical speed), then gravity is
    /// integrated and the character's State written.
    void Update();

    /// What moved the body in the last Update.
    LOCOMOTION_SYSTEM CurrentLocomotionType() const { return currentLocomotionType_; }
    /// The active system; null before Setup.
    ILocomotionSystem* CurrentLocomotionSystem() const { return currentLocomotionSystem_.get(); }

    /// Directional: walk along `direction` (world space; its length, 0 to 1, the fraction of the top speed).
    /// `rotation` (may be null) is ignored. A zero direction stops the character where it stands.
    void SetDirectionalDirection(eng::Vector3 direction, const ILocomotionSystem::TargetRotation* rotation = nullptr);
    /// Tank: move along `direction` while turning by `rotationY` (-1 to 1) × angularSpeed.
    void SetTankDirection(eng::Vector3 direction, float rotationY);
    /// Rotation: turn in place towards `direction`.
    void SetRotation(eng::Vector3 direction);
    /// Target: walk to `position`; on arrival (within max(stopThreshold, 0.05) metres) take `rotation` when
    /// given and the character faces its movement, and call `callback`. A new command drops the callback
    /// without calling it.
    void SetTarget(eng::Vector3 position, const ILocomotionSystem::TargetRotation* rotation, float stopThreshold,
                   std::function<void()> callback = {});
    /// Target by ray: walk to the first hit of `ray` (unlimited length) against `layerMask`; when it hits nothing,
    /// nothing changes and `callback` is never called.
    void SetTarget(eng::Ray ray, int layerMask, const ILocomotionSystem::TargetRotation* rotation, float stopThreshold,
                   std::function<void()> callback = {});
    /// Stops where the character stands; `callback` runs at the next update.
    void Stop(const ILocomotionSystem::TargetRotation* rotation = nullptr, std::function<void()> callback = {});
    /// Follow: keep within `minRadius` to `maxRadius` of `target` (null: stand).
    void FollowTarget(eng::Transform* target, float minRadius, float maxRadius);
    /// Directional with a zero direction, then a dash (see ILocomotionSystem::Dash).
    void Dash(eng::Vector3 direction, float impulse, float duration, float drag);
    /// Directional with a zero direction, then curve-driven movement (see ILocomotionSystem::RootMovement).
    void RootMovement(float impulse, float duration, float gravityInfluence, const eng::AnimationCurve& acForward,
                      const eng::AnimationCurve& acSides, const eng::AnimationCurve& acVertical);

    /// Jump(jumpForce).
    std::int32_t Jump();
    /// Gives the character `force` metres per second upwards when a jump is allowed: on the ground or within
    /// the grace period after leaving it (or further jumps of a chain of jumpTimes), not within
    /// timeBetweenJumps of the last, canJump, not busy. Raises the character's onJump with the chain index
    /// before it grows. Returns the new chain count (1 for the first jump), or -1 when refused.
    std::int32_t Jump(float force);
    /// Moves the character to `position` (and a ragdoll's detached model with it).
    void Teleport(eng::Vector3 position);
    /// Teleport(position), turns the character to `rotation` and sets it walking along its new forward.
    void Teleport(eng::Vector3 position, eng::Quaternion rotation);
    void SetAnimatorConstraint(ANIM_CONSTRAINT constraint) { animatorConstraint = constraint; }
    /// The capsule's height and centre (half the height up), and the agent's height.
    void ChangeHeight(float height);
    /// Stores the value when it changes; losing control stops the character (zero direction). Raises the
    /// character's onIsControllable only on a change.
    void SetIsControllable(bool value);
    /// The active system's aim and movement directions; zero before Setup.
    eng::Vector3 GetAimDirection() const;
    eng::Vector3 GetMovementDirection() const;
    void UseGravity(bool value) { useGravity = value; }
    void SetVerticalSpeed(float speed) { verticalSpeed = speed; }
    /// When the mesh may be used: the agent on the character's object (added when there is none), set not to
    /// drive the body by itself, sized as the capsule, with acceleration ACCELERATION.
    void GenerateNavmeshAgent();

    /// Makes the active system a T (kept, with its state, when it already is one) and returns it.
    template <class T> T& ChangeLocomotionSystem() {
        if (auto* same = dynamic_cast<T*>(currentLocomotionSystem_.get());
            same != nullptr && typeid(*same) == typeid(T))
            return *same;
        if (currentLocomotionSystem_) {
            currentLocomotionSystem_->OnDestroy();
            // Kept until the next Update: the command may come from inside the replaced system's own call (an
            // arrival callback), which must not find itself freed.
            retired_.push_back(std::move(currentLocomotionSystem_));
        }
        auto made = std::make_unique<T>(*this);
        T& result = *made;
        currentLocomotionSystem_ = std::move(made);
        return result;
    }

    /// Game time now, seconds (0 before Setup).
    float Now() const;
    /// This frame's time, seconds (0 before Setup).
    float DeltaTime() const;

private:
    void UpdateVerticalSpeed(bool grounded);
    void UpdateCharacterState(LOCOMOTION_SYSTEM type);

    LOCOMOTION_SYSTEM currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    std::unique_ptr<ILocomotionSystem> currentLocomotionSystem_;
    std::vector<std::unique_ptr<ILocomotionSystem>> retired_;
};

} // namespace Tavrin::Characters
