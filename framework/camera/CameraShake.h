#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace eng {
class World;
} // namespace eng

namespace Tavrin::Camera {

class CameraController;

/// A camera shake: smooth noise per axis, sampled along a phase that runs at `roughness` per game second, scaled by
/// `magnitude` and, with an `origin`, fading out with the camera's distance from it up to `radius`. A timed shake
/// (one of the controller's `shakes`) fades along EASING over `duration`; the sustained one lasts until stopped.
/// Belongs to the World it was made in (its clock and random source).
class CameraShake {
public:
    /// The weight of a timed shake over its normalised progress: 1 at 0 down to 0 at 1, flat at both ends
    /// (1 - (3t² - 2t³)).
    static const eng::AnimationCurve EASING;
    static constexpr float COEF_SHAKE_POSITION = 1.0f;
    static constexpr float COEF_SHAKE_ROTATION = 25.0f;
    static constexpr float SEED_MIN = 0.0f;
    static constexpr float SEED_MAX = 1000.0f;

    bool shakePosition = true;
    bool shakeRotation = true;
    float magnitude = 1.0f;
    /// Noise phase per game second.
    float roughness = 1.0f;
    /// Where each axis samples the noise across the phase; drawn in [SEED_MIN, SEED_MAX).
    eng::Vector3 seed;
    /// The noise phase, advanced by every Update.
    float perlinSpeed = 0.0f;
    /// Game time the shake began.
    float startTime = 0.0f;
    /// Seconds; 0 for a sustained shake.
    float duration = 1.0f;
    /// Where the shake comes from; none for a shake felt the same everywhere.
    eng::Ref<eng::Transform> origin;
    /// Distance from `origin` at which the shake has faded out.
    float radius = 0.0f;

    /// A new shake starting now with a fresh seed; `origin` and `radius` are kept only when an origin is given.
    CameraShake(eng::World& world, float duration, float roughness, float magnitude, bool shakePosition,
                bool shakeRotation, eng::Transform* origin = nullptr, float radius = 0.0f);
    /// A copy of `other`'s noise (seed and phase) and settings, starting now and lasting `duration`.
    CameraShake(eng::World& world, float duration, const CameraShake& other);

    /// This frame's noise vector, each axis in [-magnitude / 2, magnitude / 2] before the origin's falloff; advances
    /// the phase by the frame's game time.
    eng::Vector3 Update(const CameraController& camera);
    /// EASING at the normalised progress.
    float GetEasing() const;
    /// Whether the progress has reached 1.
    bool IsComplete() const;
    /// (now - startTime) / duration in [0, 1]; a shake of no duration is complete at once.
    float GetNormalizedProgress() const;
    /// (1, 1, 1) when it shakes the position, else zero.
    eng::Vector3 GetInfluencePosition() const;
    /// (1, 1, 1) when it shakes the rotation, else zero.
    eng::Vector3 GetInfluenceRotation() const;

private:
    eng::World* world_;
};

} // namespace Tavrin::Camera
