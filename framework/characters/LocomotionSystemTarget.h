#pragma once

#include "framework/characters/ILocomotionSystem.h"

#include "engine/math/Ray.h"
#include "engine/nav/Path.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <functional>

namespace Tavrin::Characters {

/// Walks the body to a destination, straight or (when the character may use it and a path is found) along the
/// navigation mesh, turns it into an end rotation over the last metre, and calls back on arrival. Once arrived
/// it stays active, holding the character in place under gravity, until another command replaces it.
class LocomotionSystemTarget : public ILocomotionSystem {
public:
    /// A walk is in progress.
    bool move = false;
    /// The walk follows the navigation mesh.
    bool usingNavmesh = false;
    eng::nav::Path path;
    eng::Vector3 targetPosition;
    TargetRotation targetRotation;
    /// Arrival distance, metres; at least STOP_THRESHOLD.
    float stopThreshold = STOP_THRESHOLD;
    /// Called once on arrival; dropped without a call when a new walk or another system replaces it.
    std::function<void()> onFinishCallback;
    /// Ray targets are cast into it.
    std::array<eng::RaycastHit, 1> hitBuffer{};

    using ILocomotionSystem::ILocomotionSystem;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

    /// Starts a walk to `position` (snapped to the mesh within a metre when the mesh is used); `rotation` null
    /// means none. The arrival distance is max(STOP_THRESHOLD, stopThreshold).
    void SetTarget(eng::Vector3 position, const TargetRotation* rotation, float stopThreshold,
                   std::function<void()> callback);
    /// Starts a walk to the first hit of `ray` (unlimited length) against `layerMask`; nothing at all when it
    /// hits nothing.
    void SetTarget(eng::Ray ray, int layerMask, const TargetRotation* rotation, float stopThreshold,
                   std::function<void()> callback);
    /// A walk to where the body stands.
    void Stop(const TargetRotation* rotation, std::function<void()> callback);

private:
    LOCOMOTION_SYSTEM UpdateStraight();
    LOCOMOTION_SYSTEM UpdateNavmesh();
    void Stopping();
    void Slowing(float distance);
    void Moving();
};

} // namespace Tavrin::Characters
