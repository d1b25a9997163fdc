/*
 * Walks the body to a point and reports arrival through a callback. The SetTarget overloads and
 * Stop store the goal, end rotation and callback, and choose between the navigation agent and a
 * straight walk. Update advances the chosen one while move is set. Near the goal both go through
 * Slowing, which blends in the end rotation, and then Stopping, which runs the callback and clears
 * move. From then on Update applies only the vertical speed and the face mode.
 */
#include "framework/characters/LocomotionSystemTarget.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterLocomotion.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Tavrin::Characters {

namespace {

// Leaves height out, so a goal above or below the body's origin can still count as reached.
float HorizontalDistance(eng::Vector3 a, eng::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

void LocomotionSystemTarget::SetTarget(eng::Vector3 position, const TargetRotation* rotation, float threshold,
                                       std::function<void()> callback) {
    move = true;
    usingNavmesh = false;
    // A threshold of 0 becomes 0.05, while 0.5 stays 0.5.
    stopThreshold = threshold > STOP_THRESHOLD ? threshold : STOP_THRESHOLD;
    onFinishCallback = std::move(callback);

    CharacterLocomotion& owner = *characterLocomotion;
    if (owner.canUseNavigationMesh && owner.character) {
        if (!owner.navmeshAgent) owner.GenerateNavmeshAgent();
        const eng::World& world = BodyObject().GetWorld();
        // The goal moves onto the mesh when a point is found, and stays there even if the path
        // proves invalid and the walk goes straight.
        if (const auto snapped = eng::nav::SamplePosition(world, position, 1.0f)) position = snapped->position;
        const eng::nav::PathStatus status = eng::nav::CalculatePath(world, Body().Position(), position, path);
        eng::nav::NavAgent* agent = Agent();
        // Only an invalid path or a missing agent falls back to the straight walk; a partial path
        // is still given to the agent.
        if (status != eng::nav::PathStatus::Invalid && agent != nullptr) {
            usingNavmesh = true;
            agent->SetEnabled(true);
            agent->updatePosition = true;
            agent->updateUpAxis = true;
            agent->SetStopped(false);
            agent->SetPath(path);
        }
    }
    targetPosition = position;
    // Copied, so the caller's object need not outlive this call; null means no end rotation.
    targetRotation = rotation != nullptr ? *rotation : TargetRotation();
}

void LocomotionSystemTarget::SetTarget(eng::Ray ray, int layerMask, const TargetRotation* rotation, float threshold,
                                       std::function<void()> callback) {
    // With no character, no physics service or no hit, the walk in progress and its callback stay
    // as they were, and the new callback is dropped without being called.
    if (!characterLocomotion->character) return;
    eng::PhysicsWorld* physics = BodyObject().GetWorld().GetService<eng::PhysicsWorld>();
    if (physics == nullptr) return;
    const auto hit = physics->Raycast(ray, std::numeric_limits<float>::infinity(), layerMask);
    if (!hit) return;
    hitBuffer[0] = *hit;
    SetTarget(hit->point, rotation, threshold, std::move(callback));
}

void LocomotionSystemTarget::Stop(const TargetRotation* rotation, std::function<void()> callback) {
    // Before its character wakes there is no body; waking leaves it standing with another system anyway.
    const eng::Vector3 here = characterLocomotion->character ? Body().Position() : eng::Vector3::zero;
    // The goal is the body's own place and the threshold of 0 is raised to the minimum. The
    // callback runs from a later Update that finds the walk finished, not inside this call.
    SetTarget(here, rotation, 0.0f, std::move(callback));
}

LOCOMOTION_SYSTEM LocomotionSystemTarget::Update() {
    ILocomotionSystem::Update();
    if (!move) {
        // Runs once after a walk by agent has ended: the agent is disabled so that the controller
        // alone moves the body from here on.
        if (usingNavmesh) {
            if (eng::nav::NavAgent* agent = Agent()) agent->SetEnabled(false);
            usingNavmesh = false;
        }
        MoveBy(eng::Vector3::up * characterLocomotion->verticalSpeed);
        // The heading stays, but the camera and target face modes still turn the character.
        SetBodyRotation(UpdateRotation(Body().Forward()));
        return LOCOMOTION_SYSTEM::CharacterController;
    }
    // The agent is looked up again each frame, so a walk planned on the mesh continues straight if
    // its agent is gone.
    return usingNavmesh && Agent() != nullptr ? UpdateNavmesh() : UpdateStraight();
}

LOCOMOTION_SYSTEM LocomotionSystemTarget::UpdateStraight() {
    if (eng::nav::NavAgent* agent = Agent(); agent != nullptr && agent->Enabled()) agent->SetEnabled(false);
    const eng::Transform& body = Body();
    const eng::Vector3 position = body.Position();
    // The goal at the body's own height.
    const eng::Vector3 goal = eng::Vector3::Scale(targetPosition, HORIZONTAL_PLANE) + eng::Vector3::up * position.y;
    eng::Vector3 direction = (goal - position).Normalized();

    const eng::CharacterController* controller = Controller();
    const float speed = CalculateSpeed(direction, controller != nullptr && controller->IsGrounded());
    eng::Quaternion rotation = UpdateRotation(direction);
    UpdateAnimationConstraints(direction, rotation);
    MoveBy(eng::Vector3::Scale(direction, HORIZONTAL_PLANE) * speed +
           eng::Vector3::up * characterLocomotion->verticalSpeed);
    SetBodyRotation(rotation);

    // Measured after the move, so arrival is noticed in the same frame that reaches the goal.
    const float distance = HorizontalDistance(Body().Position(), targetPosition);
    if (distance <= stopThreshold)
        Stopping();
    else if (distance <= stopThreshold + SLOW_THRESHOLD)
        Slowing(distance);
    return LOCOMOTION_SYSTEM::CharacterController;
}

LOCOMOTION_SYSTEM LocomotionSystemTarget::UpdateNavmesh() {
    eng::nav::NavAgent& agent = *Agent();
    if (!agent.Enabled()) agent.SetEnabled(true);
    // While the path is still being computed there is no distance to judge arrival by, so the
    // frame ends here.
    if (agent.PathPending()) return LOCOMOTION_SYSTEM::NavigationMeshAgent;

    if (!agent.HasPath() || agent.Status() != eng::nav::PathStatus::Complete) {
        // A partial or invalid path keeps the agent going without finishing.
        if (agent.HasPath()) return LOCOMOTION_SYSTEM::NavigationMeshAgent;
        const float toEnd = eng::Vector3::Distance(agent.NextPosition(), agent.PathEndPosition());
        const float remaining = agent.RemainingDistance();
        // With no path left, the smaller distance decides: 0.3 to the path's end but 0.02
        // remaining finishes the walk. The limit here is fixed and does not follow stopThreshold.
        if ((toEnd < remaining ? toEnd : remaining) < 0.05f) Stopping();
        return LOCOMOTION_SYSTEM::NavigationMeshAgent;
    }

    const float remaining = agent.RemainingDistance();
    agent.speed = CalculateSpeed(Body().Forward(), true);
    agent.angularSpeed = characterLocomotion->angularSpeed;
    agent.SetStopped(false);
    agent.updateRotation = true;
    if (remaining <= stopThreshold)
        Stopping();
    else if (remaining <= stopThreshold + SLOW_THRESHOLD)
        Slowing(remaining);
    else
        Moving();

    // Comes after the branches above, so the animator's constraint acts on the stop or go they
    // have just set on the agent.
    UpdateNavmeshAnimationConstraints();
    return LOCOMOTION_SYSTEM::NavigationMeshAgent;
}

void LocomotionSystemTarget::Stopping() {
    if (eng::nav::NavAgent* agent = Agent(); agent != nullptr && agent->Enabled()) agent->SetStopped(true);
    if (onFinishCallback) {
        // Taken out before the call, which may set a new one (and so replace the very function running); a walk
        // started from inside the callback is undone below all the same.
        const std::function<void()> callback = std::move(onFinishCallback);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly
        // before the callback can look at or replace it.
        onFinishCallback = nullptr;
        callback();
        onFinishCallback = nullptr;
    }
    move = false;
    // Slowing only blends part of the way, so the exact end rotation is set here.
    if (targetRotation.hasRotation && characterLocomotion->faceDirection == FACE_DIRECTION::MovementDirection)
        SetBodyRotation(targetRotation.rotation);
}

void LocomotionSystemTarget::Slowing(float distance) {
    // The call also sets aimDirection and movementDirection, so it matters even when its result is
    // replaced next.
    eng::Quaternion rotation = UpdateRotation(Body().Forward());
    if (targetRotation.hasRotation && GetFaceDirection().direction == FACE_DIRECTION::MovementDirection)
        rotation = targetRotation.rotation;
    // Over the last metre the character turns into its final heading.
    const float t = 1.0f - distance / (stopThreshold + SLOW_THRESHOLD);
    // With a threshold of 0.05, t is 0 at 1.05 metres, 0.5 at 0.525 and 0.9 at 0.105. Each frame
    // blends from the rotation already reached, so the turn builds up over the frames.
    SetBodyRotation(eng::Quaternion::Lerp(Body().Rotation(), rotation, t));
}

void LocomotionSystemTarget::Moving() {
    // Beyond the slowing range the rotation is worked out from where the agent wants to go, not
    // from the body's present forward as in Slowing.
    if (const eng::nav::NavAgent* agent = Agent()) SetBodyRotation(UpdateRotation(agent->DesiredVelocity()));
}

} // namespace Tavrin::Characters
