#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// The level's slow-motion time scale, applied and cancelled by the bullet-time sequence (and open to
/// editor-bound events). Neither operation remembers the scale it replaces.
class TimeScaleController : public eng::Behavior {
public:
    /// The game's time scale during the slow-motion part of the sequence.
    float slowTimeScale = 0.0f;

    template <class V> void Fields(V& v) { v("slowTimeScale", slowTimeScale); }
    /// Both operations are open to bound events.
    static void Operations(eng::BindableOperations& ops) {
        ops("SlowDownTime", &TimeScaleController::SlowDownTime);
        ops("SpeedUpTime", &TimeScaleController::SpeedUpTime);
    }

    /// The World's time scale becomes slowTimeScale.
    void SlowDownTime();
    /// The World's time scale becomes 1, whoever changed it.
    void SpeedUpTime();
};
