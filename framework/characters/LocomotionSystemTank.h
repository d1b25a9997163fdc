#pragma once

#include "framework/characters/ILocomotionSystem.h"

namespace Tavrin::Characters {

/// Moves the body along a direction as it is given (no levelling, no limit) while turning it by a turn input;
/// the face modes have no effect on it.
class LocomotionSystemTank : public ILocomotionSystem {
public:
    eng::Vector3 desiredDirection;
    /// Turn input, -1 to 1: the body turns by rotationY × angularSpeed degrees per second about world up.
    float rotationY = 0.0f;

    using ILocomotionSystem::ILocomotionSystem;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

    void SetDirection(eng::Vector3 direction, float rotationY_) {
        desiredDirection = direction;
        rotationY = rotationY_;
    }
};

} // namespace Tavrin::Characters
