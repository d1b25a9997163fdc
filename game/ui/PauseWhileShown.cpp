/*
 * Ties one Screen hold to the component being enabled, with a flag that keeps hold and release
 * paired.
 */
#include "game/ui/PauseWhileShown.h"

#include "game/ui/GamePause.h"

void PauseWhileShown::OnEnabled() {
    if (holding_) return;
    holding_ = true;
    GamePause::Hold(GetWorld(), PauseHold::Screen);
}

void PauseWhileShown::OnDisabled() {
    if (!holding_) return;
    holding_ = false;
    GamePause::Release(GetWorld(), PauseHold::Screen);
}
