/*
 * Turns the stored direction into one frame's velocity and rotation, which the curves or a dash
 * may take over, in that order of precedence.
 */
#include "framework/characters/LocomotionSystemDirectional.h"

#include "framework/characters/CharacterLocomotion.h"

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace Tavrin::Characters {

LOCOMOTION_SYSTEM LocomotionSystemDirectional::Update() {
    const eng::CharacterController* controller = Controller();
    // This returns ahead of the base update, so the dash and curve-driven state is not stepped
    // either.
    if (controller == nullptr || !controller->Enabled()) return LOCOMOTION_SYSTEM::CharacterController;
    ILocomotionSystem::Update();
    AgentNotDriving();

    const float verticalSpeed = characterLocomotion->verticalSpeed;
    eng::Vector3 direction = desiredDirection;
    const float speed = CalculateSpeed(direction, controller->IsGrounded());
    eng::Quaternion rotation = UpdateRotation(direction);
    UpdateAnimationConstraints(direction, rotation);
    UpdateSliding();

    // Clamped before scaling: a level direction of length 5 still moves at the top speed, one of
    // length 0.5 at half of it.
    eng::Vector3 velocity =
        eng::Vector3::ClampMagnitude(eng::Vector3::Scale(direction, HORIZONTAL_PLANE), 1.0f) * speed;
    if (isSliding) velocity = slideDirection;
    velocity += eng::Vector3::up * verticalSpeed;

    if (IsRootMoving()) {
        UpdateRootMovement(eng::Vector3::up * verticalSpeed);
    } else if (IsDashing()) {
        // A dash keeps the present facing and drops the rotation worked out above.
        rotation = Body().Rotation();
        MoveBy(dashVelocity);
    } else {
        MoveBy(velocity);
    }
    SetBodyRotation(rotation);
    DisableActiveAgent();
    return LOCOMOTION_SYSTEM::CharacterController;
}

} // namespace Tavrin::Characters
