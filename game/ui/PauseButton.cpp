/*
 * Forwards button presses to the pause menu, looked up afresh on each press.
 */
#include "game/ui/PauseButton.h"

#include "game/ui/PauseMenu.h"

void PauseButton::Pause() {
    if (PauseMenu* menu = PauseMenu::Find(GetWorld())) menu->Pause();
}

void PauseButton::Settings() {
    if (PauseMenu* menu = PauseMenu::Find(GetWorld())) menu->OpenSettings();
}
