/*
 * Keeps the body near a moving target by switching between standing and following. SetFollow
 * stores the target and the two radii and picks the means of travel. Update then measures the
 * distance and either stands, walks straight through the capsule controller, or gives the
 * navigation agent a destination. The isFollowing flag carries over between frames and decides
 * which radius applies.
 */
#include "framework/characters/LocomotionSystemFollow.h"

#include "framework/characters/CharacterLocomotion.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/CharacterController.h"

namespace Tavrin::Characters {

void LocomotionSystemFollow::SetFollow(eng::Transform* target, float minRadius_, float maxRadius_) {
    targetTransform = eng::Ref<eng::Transform>(target);
    minRadius = minRadius_;
    maxRadius = maxRadius_;
    isFollowing = false;
    CharacterLocomotion& owner = *characterLocomotion;
    if (owner.canUseNavigationMesh && !owner.navmeshAgent) owner.GenerateNavmeshAgent();
    // Read after the agent may have been generated; if there is still none, Update walks straight.
    // The choice holds until the next SetFollow.
    usingNavmesh = owner.canUseNavigationMesh && Agent() != nullptr;
}

LOCOMOTION_SYSTEM LocomotionSystemFollow::Update() {
    ILocomotionSystem::Update();
    const eng::Transform* target = targetTransform.Get();
    const eng::Transform& body = Body();
    const float distance = target != nullptr ? eng::Vector3::Distance(body.Position(), target->Position()) : -1.0f;
    // Two radii keep the body from flickering between the states: with 2 and 5 it sets off beyond
    // 5, keeps going at 4 and 3, and stands at 2; from there a target at 4 leaves it standing.
    const bool standing =
        target == nullptr || (!isFollowing && distance <= maxRadius) || (isFollowing && distance <= minRadius);
    eng::nav::NavAgent* agent = Agent();

    if (standing) {
        isFollowing = false;
        if (usingNavmesh && agent != nullptr) {
            if (!agent->Enabled()) agent->SetEnabled(true);
            agent->SetStopped(true);
            return LOCOMOTION_SYSTEM::NavigationMeshAgent;
        }
        MoveBy(eng::Vector3::up * characterLocomotion->verticalSpeed);
        return LOCOMOTION_SYSTEM::CharacterController;
    }

    isFollowing = true;
    if (!usingNavmesh || agent == nullptr) {
        if (agent != nullptr && agent->Enabled()) agent->SetEnabled(false);
        const eng::Vector3 position = body.Position();
        // The goal is put at the body's own height, so a height difference takes no share of the
        // normalised direction.
        const eng::Vector3 goal =
            eng::Vector3::Scale(target->Position(), HORIZONTAL_PLANE) + eng::Vector3::up * position.y;
        eng::Vector3 direction = (goal - position).Normalized();
        const eng::CharacterController* controller = Controller();
        const float speed = CalculateSpeed(direction, controller != nullptr && controller->IsGrounded());
        eng::Quaternion rotation = UpdateRotation(direction);
        UpdateAnimationConstraints(direction, rotation);
        MoveBy(eng::Vector3::Scale(direction, HORIZONTAL_PLANE) * speed +
               eng::Vector3::up * characterLocomotion->verticalSpeed);
        SetBodyRotation(rotation);
        if (agent != nullptr && agent->IsOnNavMesh()) agent->Warp(Body().Position());
        return LOCOMOTION_SYSTEM::CharacterController;
    }

    if (!agent->Enabled()) agent->SetEnabled(true);
    agent->updatePosition = true;
    agent->updateUpAxis = true;
    // Sampled anew on each following frame because the target moves; when no point is found, no
    // new destination is set.
    if (const auto point = eng::nav::SamplePosition(BodyObject().GetWorld(), target->Position(), 1.0f))
        agent->SetDestination(point->position);
    agent->speed = CalculateSpeed(body.Forward(), true);
    agent->angularSpeed = characterLocomotion->angularSpeed;
    agent->SetStopped(false);
    agent->updateRotation = true;
    UpdateNavmeshAnimationConstraints();
    return LOCOMOTION_SYSTEM::NavigationMeshAgent;
}

} // namespace Tavrin::Characters
