/*
 * Combines the layers' time scales into one and applies it to the World. Setting a layer at once
 * applies it immediately; a smooth change only records the easing and extends `iterateTime`, and
 * OnUpdate then reapplies the smallest value until that time has passed.
 */
#include "framework/core/TimeManager.h"

#include "engine/math/Mathf.h"

namespace Tavrin::Core {

namespace {
// No layer is allowed to speed the game up beyond this, whatever it asks for.
constexpr float LARGEST_SCALE = 99.0f;
} // namespace

float TimeManager::TimeData::Get(float now) const {
    if (eng::math::Approximately(duration, 0.0f)) return to;
    float t = (now - startTime) / duration;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Smoothstep, flat at both ends. Easing from 1 to 0 over 2 seconds, 0.5 seconds in: t = 0.25,
    // s = 0.15625, result 0.84375.
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    return to * s + from * (1.0f - s);
}

float TimeManager::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

void TimeManager::SetTimeScale(float timeScale, std::int32_t layer) {
    timeScales[layer] = TimeData{timeScale, 1.0f, 0.0f, Now()};
    RecalculateTimeScale();
}

void TimeManager::SetSmoothTimeScale(float timeScale, float duration, std::int32_t layer) {
    const float now = Now();
    const float until = now + duration;
    // Only ever extended, so a short change on one layer does not cut off the updates a longer one
    // still needs.
    iterateTime = iterateTime > until ? iterateTime : until;
    const auto current = timeScales.find(layer);
    // Read before the layer is overwritten, so a change begun in the middle of another continues
    // from the value reached.
    const float from = current != timeScales.end() ? current->second.Get(now) : 1.0f;
    timeScales[layer] = TimeData{timeScale, from, duration, now};
}

float TimeManager::EffectiveTimeScale() const {
    if (timeScales.empty()) return 1.0f;
    const float now = Now();
    float scale = LARGEST_SCALE;
    for (const auto& [layer, data] : timeScales) {
        const float value = data.Get(now);
        scale = value < scale ? value : scale;
    }
    return scale;
}

void TimeManager::RecalculateTimeScale() {
    const float scale = EffectiveTimeScale();
    eng::World& world = GetWorld();
    world.SetTimeScale(scale);
    world.SetFixedDeltaTime(PHYSICS_TIMESTEP * scale);
}

void TimeManager::OnUpdate() {
    if (Now() <= iterateTime) RecalculateTimeScale();
}

} // namespace Tavrin::Core
