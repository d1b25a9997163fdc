/*
 * Switches the World's single time scale between slowTimeScale and normal speed.
 */
#include "game/bullettime/TimeScaleController.h"

#include "engine/core/World.h"

void TimeScaleController::SlowDownTime() {
    GetWorld().SetTimeScale(slowTimeScale);
}

void TimeScaleController::SpeedUpTime() {
    GetWorld().SetTimeScale(1.0f);
}
