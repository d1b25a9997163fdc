/*
 * Produces one shake's noise and tracks how far it has run. Update samples the noise and moves its
 * phase on, while the progress methods work from the World's clock alone, so the two advance
 * independently. Update applies only the origin's falloff: the easing weight and the position and
 * rotation influences are separate results for the caller to combine.
 */
#include "framework/camera/CameraShake.h"

#include "framework/camera/CameraController.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/PerlinNoise.h"

namespace Tavrin::Camera {

namespace {
float Now(const eng::World& world) {
    return static_cast<float>(world.GetTime().time);
}

// [SEED_MIN, SEED_MAX): 24 random bits, so the top end is never reached.
float Seed(eng::World& world) {
    // A float holds 24 bits exactly, so the scaling loses nothing: a shifted value of 8388608
    // gives unit 0.5 and a seed of 500.
    const float unit = static_cast<float>(world.GetRandom().NextUInt() >> 8) * (1.0f / 16777216.0f);
    return CameraShake::SEED_MIN + unit * (CameraShake::SEED_MAX - CameraShake::SEED_MIN);
}
} // namespace

const eng::AnimationCurve CameraShake::EASING({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});

CameraShake::CameraShake(eng::World& world, float duration_, float roughness_, float magnitude_, bool shakePosition_,
                         bool shakeRotation_, eng::Transform* origin_, float radius_)
    : world_(&world) {
    // Takes three draws from the World's random source, so making a shake moves that sequence on;
    // the copying constructor takes none.
    seed = {Seed(world), Seed(world), Seed(world)};
    startTime = Now(world);
    duration = duration_;
    roughness = roughness_;
    magnitude = magnitude_;
    shakePosition = shakePosition_;
    shakeRotation = shakeRotation_;
    if (origin_ != nullptr) {
        origin = eng::Ref<eng::Transform>(origin_);
        radius = radius_;
    }
}

CameraShake::CameraShake(eng::World& world, float duration_, const CameraShake& other) : world_(&world) {
    seed = other.seed;
    // Seed and phase go together: the copy's first sample is the one `other` would take next, so
    // the noise runs on without a jump.
    perlinSpeed = other.perlinSpeed;
    shakePosition = other.shakePosition;
    shakeRotation = other.shakeRotation;
    magnitude = other.magnitude;
    roughness = other.roughness;
    origin = other.origin;
    radius = other.radius;
    startTime = Now(world);
    duration = duration_;
}

eng::Vector3 CameraShake::Update(const CameraController& camera) {
    const eng::Vector3 noise{(eng::math::PerlinNoise(perlinSpeed, seed.x) - 0.5f) * magnitude,
                             (eng::math::PerlinNoise(perlinSpeed, seed.y) - 0.5f) * magnitude,
                             (eng::math::PerlinNoise(perlinSpeed, seed.z) - 0.5f) * magnitude};
    // Advanced after sampling, so a new shake starts at phase 0. A second call in the same frame
    // would advance it twice, and a frame of no game time leaves the noise standing still.
    perlinSpeed += world_->GetTime().deltaTime * roughness;
    float falloff = 1.0f;
    // When the origin yields null, the falloff stays 1 and the shake is felt in full at any
    // distance. Otherwise it is linear: with a radius of 10 and a distance of 4 it is 0.6.
    if (const eng::Transform* from = origin.Get()) {
        const float distance = eng::Vector3::Distance(from->Position(), camera.GetTransform().Position());
        // A radius of 0 is felt only at the origin itself, rather than making the noise NaN.
        const float ratio = radius > 0.0f ? distance / radius : (distance > 0.0f ? 1.0f : 0.0f);
        falloff = 1.0f - eng::math::Clamp01(ratio);
    }
    return noise * falloff;
}

float CameraShake::GetEasing() const {
    // A quarter of the way through, the weight is 1 - (3 × 0.0625 - 2 × 0.015625) = 0.84375.
    return EASING.Evaluate(GetNormalizedProgress());
}

bool CameraShake::IsComplete() const {
    return GetNormalizedProgress() >= 1.0f;
}

float CameraShake::GetNormalizedProgress() const {
    const float elapsed = Now(*world_) - startTime;
    // 0 / 0 in the frame a shake of no duration starts: it is over, rather than NaN.
    if (!(duration > 0.0f) && elapsed >= 0.0f) return 1.0f;
    return eng::math::Clamp01(elapsed / duration);
}

eng::Vector3 CameraShake::GetInfluencePosition() const {
    return shakePosition ? eng::Vector3::one : eng::Vector3::zero;
}

eng::Vector3 CameraShake::GetInfluenceRotation() const {
    return shakeRotation ? eng::Vector3::one : eng::Vector3::zero;
}

} // namespace Tavrin::Camera
