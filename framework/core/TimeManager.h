#pragma once

#include "framework/core/Singleton.h"

#include <cstdint>
#include <map>

namespace Tavrin::Core {

/// The game's time scale as the smallest of several layers, each set at once or eased over a span of game
/// time. Applying a scale also sets the fixed physics step to PHYSICS_TIMESTEP times it, so physics takes as
/// many steps per real second at any scale and slow motion stays smooth. Kept across scene loads; a layer once
/// set stays in effect until it is set again.
class TimeManager : public Singleton<TimeManager> {
public:
    /// One layer's scale: `to` at once when `duration` is 0, else eased from `from` over `duration` seconds
    /// of game time from `startTime`.
    struct TimeData {
        float to = 1.0f;
        float from = 1.0f;
        float duration = 0.0f;
        float startTime = 0.0f;

        /// The layer's scale at game time `now`.
        float Get(float now) const;
    };

    /// The layer scripts set.
    static constexpr std::int32_t LAYER_DEFAULT = 0;
    /// Seconds of the fixed physics step at time scale 1.
    static constexpr float PHYSICS_TIMESTEP = 0.02f;

    /// The layers by number.
    std::map<std::int32_t, TimeData> timeScales;
    /// Until this game time the scale is recomputed every frame (while a smooth change runs). The last frame
    /// not past it applies the scale last, so a smooth change ends a hair short of its goal.
    float iterateTime = 0.0f;

    /// Sets `layer` to `timeScale` at once, then applies the scale.
    void SetTimeScale(float timeScale, std::int32_t layer);
    /// Eases `layer` from its current value (1 for a new layer) to `timeScale` over `duration` seconds of game
    /// time, applied every frame until then.
    void SetSmoothTimeScale(float timeScale, float duration, std::int32_t layer);
    /// Applies the smallest value over the layers (at most 99; 1 without layers) as the World's time scale
    /// and PHYSICS_TIMESTEP times it as its fixed step. The World refuses a negative scale (with an error in
    /// the log) and a fixed step that is not positive (the previous one stays, which no step uses at scale 0).
    void RecalculateTimeScale();
    /// The scale RecalculateTimeScale applies now.
    float EffectiveTimeScale() const;

    void OnUpdate() override;

private:
    /// Game time as the layers measure it.
    float Now() const;
};

} // namespace Tavrin::Core
