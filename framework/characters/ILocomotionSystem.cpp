/*
 * Computes and applies one character's motion, frame by frame: speed, facing, slope sliding,
 * dashes and curve-driven root moves. Settings, clock, controller and agent are read through
 * characterLocomotion, so that pointer must be set before anything here runs. Dash and
 * RootMovement only record a start; Update then ages both, and UpdateRootMovement makes the actual
 * steps. CalculateSpeed and UpdateRotation hand back values without touching the body, which
 * leaves room for UpdateAnimationConstraints to alter the result before SetBodyRotation and MoveBy
 * apply it.
 */
#include "framework/characters/ILocomotionSystem.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterLocomotion.h"

#include "framework/core/HookCamera.h"
#include "framework/scripting/TargetPosition.h"

#include "engine/camera/Camera.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/SmoothDamp.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"

#include <cmath>

namespace Tavrin::Characters {

namespace {

// Compares the squared length, so the limit of 1e-10 stands for a length of 0.00001 and no square
// root is needed.
bool AlmostZero(eng::Vector3 v) {
    return v.SqrMagnitude() < 1e-10f;
}

/// The camera the ground-plane modes look through: the hooked main camera's, else the engine's main camera.
eng::Camera* CursorCamera(eng::World& world) {
    if (Tavrin::Core::HookCamera* hook = Tavrin::Core::HookCamera::Instance())
        if (eng::Camera* camera = hook->Get<eng::Camera>()) return camera;
    return eng::Camera::Main(world);
}

} // namespace

// Body and BodyObject dereference the character unchecked, unlike Controller and Agent, whose null
// results the callers here test for.
eng::SceneObject& ILocomotionSystem::BodyObject() const {
    return characterLocomotion->character->Object();
}

eng::Transform& ILocomotionSystem::Body() const {
    return characterLocomotion->character->GetTransform();
}

eng::CharacterController* ILocomotionSystem::Controller() const {
    return characterLocomotion->characterController.Get();
}

eng::nav::NavAgent* ILocomotionSystem::Agent() const {
    return characterLocomotion->navmeshAgent.Get();
}

float ILocomotionSystem::DeltaTime() const {
    return characterLocomotion->DeltaTime();
}

float ILocomotionSystem::Now() const {
    return characterLocomotion->Now();
}

// Takes units per second and scales them by the frame time, so a caller must not multiply by it
// beforehand. Without a controller nothing moves.
void ILocomotionSystem::MoveBy(eng::Vector3 velocity) const {
    if (eng::CharacterController* controller = Controller()) controller->Move(velocity * DeltaTime());
}

void ILocomotionSystem::SetBodyRotation(eng::Quaternion rotation) const {
    eng::Transform& body = Body();
    // An unchanged rotation is not written: a written transform is a moved one for the physics' next sync.
    if (!eng::Quaternion::ExactlyEqual(body.Rotation(), rotation)) body.SetRotation(rotation);
}

// Remembers the last direction and its rotation, so a character walking straight on does not
// rebuild the same quaternion each frame. The comparison is exact: the slightest change in
// direction recomputes it.
eng::Quaternion ILocomotionSystem::LookTowards(eng::Vector3 direction) {
    if (!eng::Vector3::ExactlyEqual(direction, lookFrom_)) {
        lookFrom_ = direction;
        lookTo_ = eng::Quaternion::LookRotation(direction);
    }
    return lookTo_;
}

void ILocomotionSystem::DisableActiveAgent() const {
    eng::nav::NavAgent* agent = Agent();
    if (agent != nullptr && agent->IsActiveAndEnabled()) agent->SetEnabled(false);
}

// The agent stays enabled here and merely has these two flags cleared; DisableActiveAgent is the
// one that switches it off.
void ILocomotionSystem::AgentNotDriving() const {
    if (eng::nav::NavAgent* agent = Agent()) {
        agent->updatePosition = false;
        agent->updateUpAxis = false;
    }
}

void ILocomotionSystem::UpdateNavmeshAnimationConstraints() const {
    eng::nav::NavAgent* agent = Agent();
    if (agent == nullptr) return;
    switch (characterLocomotion->animatorConstraint) {
    case ANIM_CONSTRAINT::KEEP_MOVEMENT:
        // Steps the agent along the body's forward at its own speed, but only while it is
        // practically still; an agent already under way keeps its own motion.
        if (agent->Velocity().SqrMagnitude() < 1e-10f) agent->Move(Body().Forward() * agent->speed * DeltaTime());
        break;
    case ANIM_CONSTRAINT::KEEP_POSITION:
        // Nothing in this function lifts the stop again: the other two cases leave the flag as it
        // is.
        agent->SetStopped(true);
        break;
    case ANIM_CONSTRAINT::NONE:
        break;
    }
}

LOCOMOTION_SYSTEM ILocomotionSystem::Update() {
    const float now = Now();
    // Tested against the clock, so the move ends in the first Update at or past its end time,
    // whatever distance it has covered.
    if (isRootMoving_ && now >= rootMoveStartTime + rootMoveDuration) isRootMoving_ = false;
    if (isDashing_) {
        // The velocity holds steady for dashDuration, then shrinks each frame: with a drag of 10
        // and a frame of 0.02 s it is divided by 1.2. No end time is stored; the run speed test
        // below finishes the dash.
        if (now >= dashStartTime + dashDuration) dashVelocity /= 1.0f + dashDrag * DeltaTime();
        // A dash slower than the run speed ends in its first frame.
        if (dashVelocity.Magnitude() < characterLocomotion->runSpeed) isDashing_ = false;
    }
    return LOCOMOTION_SYSTEM::CharacterController;
}

// A new dash replaces a running one, velocity included. Its direction is normalised, so only
// impulse and drag set the starting speed; a drag of zero makes that speed zero, since the
// logarithm of 1 is 0.
void ILocomotionSystem::Dash(eng::Vector3 direction, float impulse, float duration, float drag) {
    isDashing_ = true;
    dashStartTime = Now();
    dashDuration = duration;
    dashDrag = drag;
    const float dt = DeltaTime();
    // The start speed for which a velocity shrinking by 1 / (1 + drag · dt) a frame covers about `impulse`.
    const float speed = impulse * std::log(1.0f / (dt * drag + 1.0f)) / -dt;
    dashVelocity = direction.Normalized() * speed;
}

void ILocomotionSystem::RootMovement(float impulse, float duration, float gravityInfluence,
                                     const eng::AnimationCurve& acForward, const eng::AnimationCurve& acSides,
                                     const eng::AnimationCurve& acVertical) {
    isRootMoving_ = true;
    rootMoveImpulse = impulse;
    rootMoveStartTime = Now();
    rootMoveGravity = gravityInfluence;
    rootMoveDuration = duration;
    rootMoveCurveForward = acForward;
    rootMoveCurveSides = acSides;
    rootMoveCurveVertical = acVertical;
    // The totals restart at zero because UpdateRootMovement subtracts them from the new curve
    // values; leftovers of an earlier move would make the first step jump.
    rootMoveDeltaForward = 0.0f;
    rootMoveDeltaSides = 0.0f;
    rootMoveDeltaVertical = 0.0f;
}

// The curves give the distance covered so far, not a speed, so each frame moves by the difference
// from the previous total. With an impulse of 4, a forward curve going from 0.25 to 0.5 raises the
// total from 1 to 2 and moves the body 1 forward.
void ILocomotionSystem::UpdateRootMovement(eng::Vector3 verticalMovement) {
    const float dt = DeltaTime();
    const float t = (Now() - rootMoveStartTime) / rootMoveDuration;
    const float f = rootMoveCurveForward.Evaluate(t) * rootMoveImpulse;
    const float s = rootMoveCurveSides.Evaluate(t) * rootMoveImpulse;
    const float v = rootMoveCurveVertical.Evaluate(t) * rootMoveImpulse;
    // Built in the body's own axes (x sides, y vertical, z forward) and rotated on use, so turning
    // in mid-move bends the path. The passed movement is a velocity, hence the dt; rootMoveGravity
    // scales it, and 0 drops it altogether.
    const eng::Vector3 local{s - rootMoveDeltaSides + verticalMovement.x * rootMoveGravity * dt,
                             v - rootMoveDeltaVertical + verticalMovement.y * rootMoveGravity * dt,
                             f - rootMoveDeltaForward + verticalMovement.z * rootMoveGravity * dt};
    // A displacement already, not a velocity: moved as it is.
    if (eng::CharacterController* controller = Controller()) controller->Move(Body().Rotation() * local);
    rootMoveDeltaForward = f;
    rootMoveDeltaSides = s;
    rootMoveDeltaVertical = v;
}

// Chooses the override over the ordinary setting and returns a reference to one shared record,
// which the next call overwrites. The cast relies on both enums using the same numbers for the
// same directions.
ILocomotionSystem::DirectionData& ILocomotionSystem::GetFaceDirection() {
    const CharacterLocomotion& owner = *characterLocomotion;
    if (owner.overrideFaceDirection != OVERRIDE_FACE_DIRECTION::None) {
        cacheDirectionData.direction = static_cast<FACE_DIRECTION>(owner.overrideFaceDirection);
        cacheDirectionData.target = &owner.overrideFaceDirectionTarget;
    } else {
        cacheDirectionData.direction = owner.faceDirection;
        cacheDirectionData.target = &owner.faceDirectionTarget;
    }
    return cacheDirectionData;
}

float ILocomotionSystem::CalculateSpeed(eng::Vector3 targetDirection, bool /*isGrounded*/) {
    const CharacterLocomotion& owner = *characterLocomotion;
    float speed = owner.canRun ? owner.runSpeed : owner.runSpeed * 0.5f;
    if (GetFaceDirection().direction == FACE_DIRECTION::MovementDirection && !AlmostZero(targetDirection)) {
        // A character that must turn round first walks at half speed and speeds up as it turns.
        const float angle = eng::Quaternion::Angle(Body().Rotation(), eng::Quaternion::LookRotation(targetDirection));
        // Examples: 45 degrees off gives 0.75 of the speed, 90 or more gives 0.5. For a character
        // that cannot run this multiplies the halving above, down to a quarter of runSpeed.
        speed *= eng::math::Clamp(1.0f - angle / 180.0f, 0.5f, 1.0f);
    }
    return speed;
}

// Returns the rotation for this frame, at most angularSpeed times the frame time away from the
// current one, and leaves the body unturned. It also refreshes aimDirection and movementDirection;
// aimDirection starts as the body's forward, which is what remains when a case returns early.
eng::Quaternion ILocomotionSystem::UpdateRotation(eng::Vector3 targetDirection) {
    eng::Transform& body = Body();
    const eng::Quaternion current = body.Rotation();
    aimDirection = body.Forward();
    const bool moving = !AlmostZero(targetDirection);
    movementDirection = moving ? targetDirection.Normalized() : aimDirection;
    const float step = characterLocomotion->angularSpeed * DeltaTime();
    const auto towards = [&](eng::Quaternion goal) { return eng::Quaternion::RotateTowards(current, goal, step); };

    const DirectionData& face = GetFaceDirection();
    switch (face.direction) {
    case FACE_DIRECTION::MovementDirection: {
        if (!moving) return current;
        const eng::Quaternion goal = LookTowards(targetDirection);
        aimDirection = goal * eng::Vector3::forward;
        return towards(goal);
    }
    case FACE_DIRECTION::CameraDirection: {
        Tavrin::Core::HookCamera* hook = Tavrin::Core::HookCamera::Instance();
        if (hook == nullptr) return current;
        aimDirection = hook->GetTransform().Forward();
        // Only the turn is flattened, which keeps the body upright; aimDirection retains the
        // camera's pitch. The Target case does likewise.
        return towards(eng::Quaternion::LookRotation(eng::Vector3::Scale(aimDirection, HORIZONTAL_PLANE)));
    }
    case FACE_DIRECTION::Target: {
        const eng::Vector3 point = face.target != nullptr ? face.target->GetPosition(&BodyObject()) : eng::Vector3{};
        aimDirection = point - body.Position();
        return towards(eng::Quaternion::LookRotation(eng::Vector3::Scale(aimDirection, HORIZONTAL_PLANE)));
    }
    case FACE_DIRECTION::GroundPlaneCursor: {
        eng::World& world = BodyObject().GetWorld();
        const eng::Camera* camera = CursorCamera(world);
        const eng::Input* input = world.GetService<eng::Input>();
        if (camera == nullptr || input == nullptr) return current;
        const eng::Vector2 pointer = eng::InputToScreenPoint(input->MousePosition(), eng::ScreenSize(world).y);
        const eng::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f});
        // The horizontal plane through the body: no hit when the ray runs along it or points away.
        const float height = body.Position().y;
        if (std::fabs(ray.direction.y) < 1e-6f) return current;
        // From a ray origin at height 10, a body at 0 and a downward slope of -0.5, the distance
        // is 20. With +0.5 it comes to -20, and the next line keeps the current rotation.
        const float distance = (height - ray.origin.y) / ray.direction.y;
        if (!(distance > 0.0f)) return current;
        const eng::Vector3 d =
            eng::Vector3::Scale(ray.GetPoint(distance) - body.Position(), HORIZONTAL_PLANE).Normalized();
        const eng::Quaternion goal = eng::Quaternion::LookRotation(d);
        aimDirection = goal * eng::Vector3::forward;
        return towards(goal);
    }
    case FACE_DIRECTION::GroundPlaneCursorDelta: {
        eng::World& world = BodyObject().GetWorld();
        const eng::Camera* camera = CursorCamera(world);
        const eng::Input* input = world.GetService<eng::Input>();
        if (camera == nullptr || input == nullptr) return current;
        const float x = input->GetAxisRaw(AXIS_MOUSE_X);
        const float y = input->GetAxisRaw(AXIS_MOUSE_Y);
        // Ignores mouse movement shorter than about 0.22, so jitter does not swing the character:
        // (0.1, 0.1) sums to 0.02 and is dropped, (0.3, 0) gives 0.09 and turns it.
        if (x * x + y * y <= 0.05f) return current;
        // Mouse x runs along the camera's right and mouse y along its forward; dropping the
        // vertical part then yields a heading on the ground.
        const eng::Vector3 d =
            eng::Vector3::Scale(camera->GetTransform().TransformDirection({x, 0.0f, y}), HORIZONTAL_PLANE).Normalized();
        const eng::Quaternion goal = eng::Quaternion::LookRotation(d);
        aimDirection = goal * eng::Vector3::forward;
        return towards(goal);
    }
    }
    return current;
}

// Edits both arguments in place. KEEP_POSITION overwrites the rotation with the body's present
// one, so this has to run after UpdateRotation and before the result is applied, or the turn would
// still happen.
void ILocomotionSystem::UpdateAnimationConstraints(eng::Vector3& targetDirection, eng::Quaternion& targetRotation) {
    switch (characterLocomotion->animatorConstraint) {
    case ANIM_CONSTRAINT::KEEP_MOVEMENT:
        // The substitute has length 1, and a direction that is already non-zero passes through
        // unchanged.
        if (AlmostZero(targetDirection)) targetDirection = Body().Forward();
        break;
    case ANIM_CONSTRAINT::KEEP_POSITION:
        targetDirection = eng::Vector3::zero;
        targetRotation = Body().Rotation();
        break;
    case ANIM_CONSTRAINT::NONE:
        break;
    }
}

void ILocomotionSystem::UpdateSliding() {
    const CharacterLocomotion& owner = *characterLocomotion;
    const float angle = eng::Vector3::Angle(eng::Vector3::up, owner.terrainNormal);
    const eng::CharacterController* controller = Controller();
    // Without a controller the limit is 90 degrees, which ground facing upwards never exceeds, so
    // no slide begins.
    const float slopeLimit = controller != nullptr ? controller->slopeLimit : 90.0f;
    const bool grounded = owner.character && owner.character->IsGrounded();
    const float goal = grounded && angle > slopeLimit ? 1.0f : 0.0f;
    // Eases between 0 and 1 instead of switching, with slidingSpeed carrying the smoothing's
    // velocity between frames. Sliding needs more than 0.5, so a brief touch of a steep face need
    // not start it, and a slide can outlast the steep ground for a moment.
    slidingValue =
        eng::math::SmoothDamp(slidingValue, goal, slidingSpeed, SLIDING_SMOOTH, eng::math::INFINITY_F, DeltaTime());
    isSliding = slidingValue > 0.5f;
    // Mirrors a straight fall off the ground. On a 60 degree slope the result is 0.866 of runSpeed
    // horizontally, away from the slope, and 0.5 of it downwards.
    slideDirection = isSliding ? eng::Vector3::Reflect(eng::Vector3::down, owner.terrainNormal) * owner.runSpeed
                               : eng::Vector3::zero;
}

} // namespace Tavrin::Characters
