/*
 * Runs a character's movement: commands choose and feed the one active locomotion system, and
 * Update lets that system move the body, then works out the vertical speed and publishes the
 * result to the character. Setup has to come first, since the clock, the controller and the world
 * are reached through the references it stores. The order inside Update matters too:
 * UpdateVerticalSpeed refreshes lastGroundTime, which UpdateCharacterState and later Jump read for
 * their grace periods. verticalSpeed, jumpChain and the two time stamps tie gravity, jumping and
 * landing together.
 */
#include "framework/characters/CharacterLocomotion.h"

#include "framework/characters/Character.h"
#include "framework/characters/LocomotionSystemDirectional.h"
#include "framework/characters/LocomotionSystemFollow.h"
#include "framework/characters/LocomotionSystemRotation.h"
#include "framework/characters/LocomotionSystemTank.h"
#include "framework/characters/LocomotionSystemTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Tavrin::Characters {

CharacterLocomotion::CharacterLocomotion() = default;
CharacterLocomotion::~CharacterLocomotion() = default;

float CharacterLocomotion::Now() const {
    const Character* owner = character.Get();
    return owner != nullptr ? static_cast<float>(owner->GetWorld().GetTime().time) : 0.0f;
}

float CharacterLocomotion::DeltaTime() const {
    const Character* owner = character.Get();
    return owner != nullptr ? owner->GetWorld().GetTime().deltaTime : 0.0f;
}

void CharacterLocomotion::Setup(Character& owner) {
    // Stored before anything else, because Now() reads the clock through it and would give 0
    // otherwise.
    character = eng::Ref<Character>(&owner);
    lastGroundTime = Now();
    // Both stamps start at the present: the character counts as just grounded, and its first jump
    // has to wait out timeBetweenJumps.
    lastJumpTime = lastGroundTime;
    // Looked up before GenerateNavmeshAgent, which copies the capsule's radius and height to the
    // agent.
    characterController = eng::Ref<eng::CharacterController>(owner.Object().GetComponent<eng::CharacterController>());
    currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    GenerateNavmeshAgent();
    SetDirectionalDirection(eng::Vector3::zero, nullptr);
}

void CharacterLocomotion::GenerateNavmeshAgent() {
    Character* owner = character.Get();
    if (!canUseNavigationMesh || owner == nullptr) return;
    eng::SceneObject& object = owner->Object();
    eng::nav::NavAgent* agent = object.GetComponent<eng::nav::NavAgent>();
    // An agent already on the object is reused, so calling this again does not add a second one.
    if (agent == nullptr) agent = &object.AddComponent<eng::nav::NavAgent>();
    navmeshAgent = eng::Ref<eng::nav::NavAgent>(agent);
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->updateUpAxis = false;
    // The sizes are copied at this moment only. ChangeHeight later keeps the agent's height in
    // step, while a changed capsule radius needs another call here.
    if (const eng::CharacterController* controller = characterController.Get()) {
        agent->radius = controller->radius;
        agent->height = controller->height;
    }
    agent->acceleration = ACCELERATION;
}

void CharacterLocomotion::Update() {
    // Systems replaced since the previous Update are freed before the active one runs, so a system
    // replaced during its own update lives on until the next frame.
    retired_.clear();
    currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    if (currentLocomotionSystem_) currentLocomotionType_ = currentLocomotionSystem_->Update();

    if (currentLocomotionType_ == LOCOMOTION_SYSTEM::NavigationMeshAgent) {
        eng::nav::NavAgent* agent = navmeshAgent.Get();
        // An agent on the mesh counts as grounded, as does a missing agent; only crossing an
        // off-mesh link counts as being in the air.
        UpdateVerticalSpeed(agent == nullptr || !agent->IsOnOffMeshLink());
        if (agent != nullptr) agent->avoidanceQuality = avoidanceType;
    } else {
        const eng::CharacterController* controller = characterController.Get();
        // Without a controller the character counts as airborne, so gravity keeps building up to
        // the fall limit.
        UpdateVerticalSpeed(controller != nullptr && controller->IsGrounded());
    }
    UpdateCharacterState(currentLocomotionType_);
}

// Order matters: gravity is added first, so onLand receives the full impact speed, and only then
// is the speed held at the ground value. With a dt of 0.02 s, a landing is reported after more
// than 0.32 s in the air. An upward speed passes the ground clamp untouched: 6 stays 6, while -12
// becomes -9.8.
void CharacterLocomotion::UpdateVerticalSpeed(bool grounded) {
    const float dt = DeltaTime();
    const float now = Now();
    if (useGravity) verticalSpeed += gravity * dt;
    if (grounded) {
        // Only a real flight lands: small steps and the first frames on the ground do not.
        if (now - lastGroundTime > dt + JUMP_COYOTE_TIME)
            if (Character* owner = character.Get()) owner->onLand.Invoke(verticalSpeed);
        jumpChain = 0;
        // Refreshed after the landing test above, which needs the time of the previous grounded
        // frame.
        lastGroundTime = now;
        // Pressed to the floor and slopes without building up speed.
        verticalSpeed = verticalSpeed > MAX_GROUND_VSPEED ? verticalSpeed : MAX_GROUND_VSPEED;
    }
    // The magnitude is used, so -100 and 100 set the same limit. It applies only in the direction
    // gravity pulls: with downward gravity a jump of 150 upwards is not cut.
    const float limit = std::fabs(maxFallSpeed);
    if (gravity <= 0.0f)
        verticalSpeed = verticalSpeed > -limit ? verticalSpeed : -limit;
    else
        verticalSpeed = verticalSpeed < limit ? verticalSpeed : limit;
}

void CharacterLocomotion::UpdateCharacterState(LOCOMOTION_SYSTEM type) {
    Character* owner = character.Get();
    if (owner == nullptr) return;
    const eng::CharacterController* controller = characterController.Get();
    const eng::Vector3 controllerVelocity = controller != nullptr ? controller->Velocity() : eng::Vector3::zero;
    const float now = Now();
    eng::Vector3 velocity;
    bool grounded = true;
    switch (type) {
    case LOCOMOTION_SYSTEM::CharacterController:
        velocity = controllerVelocity;
        // The grace time keeps the state from flickering to airborne when the controller loses the
        // floor for a frame or two on steps and slopes.
        grounded = (controller != nullptr && controller->IsGrounded()) || now - lastGroundTime < GROUND_TIME_OFFSET;
        break;
    case LOCOMOTION_SYSTEM::NavigationMeshAgent: {
        const eng::nav::NavAgent* agent = navmeshAgent.Get();
        velocity = agent != nullptr ? agent->Velocity() : eng::Vector3::zero;
        // An agent that stands still reports next to nothing; the controller's velocity then shows
        // movement that did not come from the agent.
        if (velocity.SqrMagnitude() < 1e-10f) velocity = controllerVelocity;
        // On a link UpdateVerticalSpeed leaves lastGroundTime alone, so the state reads grounded
        // for the first 0.1 s of the crossing and airborne after it.
        if (agent != nullptr && agent->IsOnOffMeshLink()) grounded = now - lastGroundTime < GROUND_TIME_OFFSET;
        break;
    }
    }
    const eng::Vector3 local = owner->GetTransform().InverseTransformDirection(velocity);
    const ILocomotionSystem* system = currentLocomotionSystem_.get();
    Character::State& state = owner->characterState;
    // Holds the whole velocity in the character's own space: x to the side, z ahead.
    state.forwardSpeed = local;
    // An angle in radians, not a speed: 0 when moving straight ahead, about 1.57 when moving
    // straight to the right and -1.57 to the left.
    state.sidesSpeed = std::atan2(local.x, local.z);
    // Taken from the measured velocity, so it can differ from the integrated verticalSpeed:
    // standing on flat floor it reads 0 while verticalSpeed presses downwards.
    state.verticalSpeed = velocity.y;
    state.pivotSpeed = system != nullptr ? system->pivotSpeed : 0.0f;
    state.isGrounded = grounded ? 1.0f : 0.0f;
    state.isSliding = system != nullptr && system->isSliding ? 1.0f : 0.0f;
    state.isDashing = system != nullptr && system->IsDashing() ? 1.0f : 0.0f;
    state.normal = terrainNormal;
}

void CharacterLocomotion::SetDirectionalDirection(eng::Vector3 direction,
                                                  const ILocomotionSystem::TargetRotation* rotation) {
    // A Directional system that is already active is kept, so steering on every frame creates no
    // new objects.
    ChangeLocomotionSystem<LocomotionSystemDirectional>().SetDirection(direction, rotation);
}

void CharacterLocomotion::SetTankDirection(eng::Vector3 direction, float rotationY) {
    ChangeLocomotionSystem<LocomotionSystemTank>().SetDirection(direction, rotationY);
}

void CharacterLocomotion::SetRotation(eng::Vector3 direction) {
    ChangeLocomotionSystem<LocomotionSystemRotation>().SetDirection(direction);
}

void CharacterLocomotion::SetTarget(eng::Vector3 position, const ILocomotionSystem::TargetRotation* rotation,
                                    float stopThreshold, std::function<void()> callback) {
    ChangeLocomotionSystem<LocomotionSystemTarget>().SetTarget(position, rotation, stopThreshold, std::move(callback));
}

void CharacterLocomotion::SetTarget(eng::Ray ray, int layerMask, const ILocomotionSystem::TargetRotation* rotation,
                                    float stopThreshold, std::function<void()> callback) {
    // Cast before switching: a ray that hits nothing leaves the active system and its callback as they were.
    Character* owner = character.Get();
    // The ray needs the owner's world; before Setup, or in a world without physics, the command
    // does nothing.
    eng::PhysicsWorld* physics = owner != nullptr ? owner->GetWorld().GetService<eng::PhysicsWorld>() : nullptr;
    if (physics == nullptr) return;
    const auto hit = physics->Raycast(ray, std::numeric_limits<float>::infinity(), layerMask);
    if (!hit) return;
    LocomotionSystemTarget& target = ChangeLocomotionSystem<LocomotionSystemTarget>();
    // Stored before SetTarget so that the system already holds the hit when it receives the point.
    target.hitBuffer[0] = *hit;
    target.SetTarget(hit->point, rotation, stopThreshold, std::move(callback));
}

void CharacterLocomotion::Stop(const ILocomotionSystem::TargetRotation* rotation, std::function<void()> callback) {
    // Served by the Target system because it takes a callback, which the direction commands do
    // not.
    ChangeLocomotionSystem<LocomotionSystemTarget>().Stop(rotation, std::move(callback));
}

void CharacterLocomotion::FollowTarget(eng::Transform* target, float minRadius, float maxRadius) {
    ChangeLocomotionSystem<LocomotionSystemFollow>().SetFollow(target, minRadius, maxRadius);
}

void CharacterLocomotion::Dash(eng::Vector3 direction, float impulse, float duration, float drag) {
    LocomotionSystemDirectional& directional = ChangeLocomotionSystem<LocomotionSystemDirectional>();
    // A Directional system that was kept may still hold a walking direction, so it is cleared
    // before the dash begins.
    directional.SetDirection(eng::Vector3::zero);
    directional.Dash(direction, impulse, duration, drag);
}

void CharacterLocomotion::RootMovement(float impulse, float duration, float gravityInfluence,
                                       const eng::AnimationCurve& acForward, const eng::AnimationCurve& acSides,
                                       const eng::AnimationCurve& acVertical) {
    LocomotionSystemDirectional& directional = ChangeLocomotionSystem<LocomotionSystemDirectional>();
    // Cleared for the same reason as in Dash: the curves should not be added to an earlier walk.
    directional.SetDirection(eng::Vector3::zero);
    directional.RootMovement(impulse, duration, gravityInfluence, acForward, acSides, acVertical);
}

std::int32_t CharacterLocomotion::Jump() {
    return Jump(jumpForce);
}

std::int32_t CharacterLocomotion::Jump(float force) {
    const float now = Now();
    const eng::CharacterController* controller = characterController.Get();
    // Still allowed a moment after walking off an edge.
    const bool grounded =
        (controller != nullptr && controller->IsGrounded()) || now < lastGroundTime + JUMP_COYOTE_TIME;
    // With jumpTimes 2, a first jump returns 1, a second in the air passes as 1 < 2 and returns 2,
    // and a third is refused as 2 < 2 fails. The ground grace skips this count, so a
    // timeBetweenJumps shorter than the grace would let an extra jump through just after take-off.
    const bool chainAllows = grounded || jumpChain < jumpTimes;
    if (!chainAllows || !(lastJumpTime + timeBetweenJumps < now) || !canJump || isBusy) return -1;
    // Replaces the speed instead of adding to it, so a jump made while falling rises as fast as
    // one from the floor.
    verticalSpeed = force;
    // Set before onJump is raised, so a listener that calls Jump again is refused by the waiting
    // time.
    lastJumpTime = now;
    if (Character* owner = character.Get()) owner->onJump.Invoke(jumpChain);
    ++jumpChain;
    return jumpChain;
}

void CharacterLocomotion::Teleport(eng::Vector3 position) {
    Character* owner = character.Get();
    if (owner == nullptr) return;
    if (owner->IsRagdoll())
        if (CharacterAnimator* characterAnimator = owner->GetCharacterAnimator())
            if (eng::Animator* model = characterAnimator->animator.Get()) model->GetTransform().SetPosition(position);
    switch (currentLocomotionType_) {
    case LOCOMOTION_SYSTEM::NavigationMeshAgent:
        owner->GetTransform().SetPosition(position);
        // The agent is warped as well as the transform, because with updatePosition off the two
        // are not kept together by the agent.
        if (eng::nav::NavAgent* agent = navmeshAgent.Get()) agent->Warp(position);
        break;
    case LOCOMOTION_SYSTEM::CharacterController:
        owner->GetTransform().SetPosition(position);
        break;
    }
}

void CharacterLocomotion::Teleport(eng::Vector3 position, eng::Quaternion rotation) {
    Teleport(position);
    Character* owner = character.Get();
    if (owner == nullptr) return;
    owner->GetTransform().SetRotation(rotation);
    const eng::Vector3 forward = rotation * eng::Vector3::forward;
    SetDirectionalDirection(forward, nullptr);
    // Safe to dereference, as the call above has made sure there is a system. Written directly so
    // that GetMovementDirection gives the new heading before the next Update.
    currentLocomotionSystem_->movementDirection = forward;
}

void CharacterLocomotion::ChangeHeight(float height) {
    if (eng::CharacterController* controller = characterController.Get()) {
        controller->SetHeight(height);
        // Half the height keeps the capsule's foot at the object's origin: a height of 2 puts the
        // centre at 1, a crouch to 1 puts it at 0.5.
        controller->SetCenter(eng::Vector3::up * height * 0.5f);
    }
    if (eng::nav::NavAgent* agent = navmeshAgent.Get()) agent->height = height;
}

void CharacterLocomotion::SetIsControllable(bool value) {
    if (value == isControllable) return;
    isControllable = value;
    // The stop comes before the event, so a movement command given by a listener is not
    // overwritten by it.
    if (!value) SetDirectionalDirection(eng::Vector3::zero, nullptr);
    if (Character* owner = character.Get()) owner->onIsControllable.Invoke(isControllable);
}

eng::Vector3 CharacterLocomotion::GetAimDirection() const {
    return currentLocomotionSystem_ ? currentLocomotionSystem_->aimDirection : eng::Vector3::zero;
}

eng::Vector3 CharacterLocomotion::GetMovementDirection() const {
    return currentLocomotionSystem_ ? currentLocomotionSystem_->movementDirection : eng::Vector3::zero;
}

} // namespace Tavrin::Characters
