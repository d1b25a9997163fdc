/*
 * Moves the body by the stored direction while the turn input adds a step to its present rotation;
 * curve-driven movement takes precedence over a dash, and a dash over the plain move.
 */
#include "framework/characters/LocomotionSystemTank.h"

#include "framework/characters/CharacterLocomotion.h"

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace Tavrin::Characters {

LOCOMOTION_SYSTEM LocomotionSystemTank::Update() {
    ILocomotionSystem::Update();
    AgentNotDriving();

    const CharacterLocomotion& owner = *characterLocomotion;
    const eng::CharacterController* controller = Controller();
    eng::Vector3 direction = desiredDirection;
    eng::Quaternion rotation = eng::Quaternion::identity;
    const float speed = CalculateSpeed(direction, controller != nullptr && controller->IsGrounded());
    UpdateAnimationConstraints(direction, rotation);
    direction *= speed;

    // Degrees for this frame: input 0.5, an angularSpeed of 180 and a frame of 0.02 seconds give
    // 1.8.
    pivotSpeed = rotationY * owner.angularSpeed * DeltaTime();
    rotation = eng::Quaternion::AngleAxis(pivotSpeed, eng::Vector3::up);

    UpdateSliding();
    // The slide is already a velocity, so it replaces the scaled direction outright; the vertical
    // speed has to be added afterwards or it would be lost.
    if (isSliding) direction = slideDirection;
    direction += eng::Vector3::up * owner.verticalSpeed;

    eng::Transform& body = Body();
    if (IsRootMoving()) {
        // The turn input keeps turning the body while the curves move it.
        UpdateRootMovement(eng::Vector3::up * owner.verticalSpeed);
        SetBodyRotation(body.Rotation() * rotation);
    } else if (IsDashing()) {
        // No turn step is applied here, so the body keeps its facing through the dash.
        MoveBy(dashVelocity);
    } else {
        MoveBy(direction);
        SetBodyRotation(body.Rotation() * rotation);
    }
    DisableActiveAgent();
    return LOCOMOTION_SYSTEM::CharacterController;
}

} // namespace Tavrin::Characters
