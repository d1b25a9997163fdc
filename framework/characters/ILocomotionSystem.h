#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tavrin::Characters {

/// Base of the per-frame movement strategies of a character. For now it only carries the rotation request that
/// movement commands take; the strategies themselves come with the full locomotion.
class ILocomotionSystem {
public:
    /// A rotation a movement command may ask for at its end.
    struct TargetRotation {
        bool hasRotation = false;
        eng::Quaternion rotation = eng::Quaternion::identity;

        TargetRotation() = default;
        /// The look rotation towards `direction` when `hasRotation` and the direction is not (almost) zero
        /// (squared length >= 1e-10); otherwise identity.
        TargetRotation(bool hasRotation_, eng::Vector3 direction) : hasRotation(hasRotation_) {
            if (hasRotation_ && direction.SqrMagnitude() >= 1e-10f) rotation = eng::Quaternion::LookRotation(direction);
        }
    };

    virtual ~ILocomotionSystem() = default;
};

} // namespace Tavrin::Characters
