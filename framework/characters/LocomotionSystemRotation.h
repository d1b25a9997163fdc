#pragma once

#include "framework/characters/ILocomotionSystem.h"

namespace Tavrin::Characters {

/// Turns the body in place towards a direction; only gravity moves it.
class LocomotionSystemRotation : public ILocomotionSystem {
public:
    /// Below this forward share of the direction the turn value reads 0.
    static constexpr float ERROR_MARGIN = 0.1f;

    eng::Vector3 desiredDirection;

    using ILocomotionSystem::ILocomotionSystem;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

    /// Stores `direction`; `rotation` is ignored.
    void SetDirection(eng::Vector3 direction, const TargetRotation* rotation = nullptr) {
        (void)rotation;
        desiredDirection = direction;
    }
};

} // namespace Tavrin::Characters
