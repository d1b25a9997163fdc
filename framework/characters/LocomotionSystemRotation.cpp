/*
 * Turns the body towards the stored direction while only the vertical speed moves it, and
 * publishes a turn value.
 */
#include "framework/characters/LocomotionSystemRotation.h"

#include "framework/characters/CharacterLocomotion.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Tavrin::Characters {

LOCOMOTION_SYSTEM LocomotionSystemRotation::Update() {
    ILocomotionSystem::Update();
    AgentNotDriving();

    const eng::Quaternion rotation = UpdateRotation(desiredDirection);
    const eng::Transform& body = Body();
    // Both shares are measured before the body turns below. For a unit direction, forward 0.8 and
    // right 0.6 give 0.6, forward -0.8 and right -0.6 give -1, and forward 0.05 gives 0.
    const float forward = eng::Vector3::Dot(body.Forward(), desiredDirection);
    const float right = eng::Vector3::Dot(body.Right(), desiredDirection);
    if (std::fabs(forward) < ERROR_MARGIN)
        pivotSpeed = 0.0f;
    else if (forward < 0.0f)
        pivotSpeed = right < 0.0f ? -1.0f : 1.0f; // behind: a full turn to the nearer side
    else
        pivotSpeed = right;

    SetBodyRotation(rotation);
    MoveBy(eng::Vector3::up * characterLocomotion->verticalSpeed);
    DisableActiveAgent();
    return LOCOMOTION_SYSTEM::CharacterController;
}

} // namespace Tavrin::Characters
