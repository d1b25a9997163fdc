#pragma once

#include "framework/characters/ILocomotionSystem.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/Path.h"

namespace Tavrin::Characters {

/// Keeps the body within a band of distances from a moving object: it sets off when the object is farther than
/// maxRadius and stops once it is within minRadius. It never finishes by itself.
class LocomotionSystemFollow : public ILocomotionSystem {
public:
    bool isFollowing = false;
    bool usingNavmesh = false;
    /// Not used.
    eng::nav::Path path;
    eng::Ref<eng::Transform> targetTransform;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;

    using ILocomotionSystem::ILocomotionSystem;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

    void SetFollow(eng::Transform* target, float minRadius_, float maxRadius_);
};

} // namespace Tavrin::Characters
