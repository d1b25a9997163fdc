#pragma once

#include "framework/characters/ILocomotionSystem.h"

namespace Tavrin::Characters {

/// Moves the body along a desired direction (world space; its length, up to 1, the fraction of the top speed),
/// facing by the face mode in force; also runs dashes and curve-driven movement.
class LocomotionSystemDirectional : public ILocomotionSystem {
public:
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
