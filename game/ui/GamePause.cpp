/*
 * Counts holds per kind, and each hold or release then sets the World's pause from whether any
 * count is above zero. Losing focus goes to the pause menu when one is found, else to a Focus
 * hold; regaining it clears Focus holds only, so an open menu keeps its own.
 */
#include "game/ui/GamePause.h"

#include "game/ui/PauseMenu.h"

#include "engine/core/World.h"

namespace {

std::size_t Index(PauseHold hold) {
    // The enumerators count from 0 and index HOLDS directly, so a new kind needs KINDS raised.
    return static_cast<std::size_t>(hold);
}

} // namespace

void GamePause::Reset() {
    HOLDS.fill(0);
}

void GamePause::Apply(eng::World& world) {
    bool any = false;
    for (const int n : HOLDS)
        any = any || n > 0;
    world.SetPaused(any);
}

void GamePause::Hold(eng::World& world, PauseHold hold) {
    ++HOLDS[Index(hold)];
    Apply(world);
}

void GamePause::Release(eng::World& world, PauseHold hold) {
    int& n = HOLDS[Index(hold)];
    // Stopping at zero keeps an unmatched release from cancelling a later hold.
    if (n > 0) --n;
    Apply(world);
}

void GamePause::ReleaseAll(eng::World& world, PauseHold hold) {
    HOLDS[Index(hold)] = 0;
    Apply(world);
}

int GamePause::Count(PauseHold hold) {
    return HOLDS[Index(hold)];
}

void GamePause::OnFocusChanged(eng::World& world, bool focused) {
    if (focused) {
        ReleaseAll(world, PauseHold::Focus);
        return;
    }
    if (PauseMenu* menu = PauseMenu::Find(world)) {
        menu->Pause();
        return;
    }
    // Repeated loss reports take just one hold.
    if (Count(PauseHold::Focus) == 0) Hold(world, PauseHold::Focus);
}

bool GamePause::TakesBackKey(eng::World& world) {
    return PauseMenu::Find(world) != nullptr;
}
