/*
 * Runs the pause menu as a small state machine: `holding_` says whether this menu holds the game
 * paused, and the settings object's active state says which screen is up. Back picks its step from
 * these two.
 */
#include "game/ui/PauseMenu.h"

#include "game/ui/GamePause.h"
#include "game/ui/GameProgress.h"
#include "game/ui/GameSettings.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

PauseMenu* PauseMenu::Find(eng::World& world) {
    return world.FindFirst<PauseMenu>();
}

bool PauseMenu::SettingsShown() const {
    const eng::SceneObject* s = settings.Get();
    return s != nullptr && s->ActiveSelf();
}

void PauseMenu::Pause() {
    // The flag pairs each Hold with a single Release, however often Pause is called.
    if (!holding_) {
        holding_ = true;
        GamePause::Hold(GetWorld(), PauseHold::Menu);
    }
    // With the settings open, the panel stays hidden beneath them.
    if (!SettingsShown())
        if (eng::SceneObject* p = panel.Get()) p->SetActive(true);
}

void PauseMenu::Resume() {
    if (eng::SceneObject* s = settings.Get()) s->SetActive(false);
    if (eng::SceneObject* p = panel.Get()) p->SetActive(false);
    if (holding_) {
        holding_ = false;
        GamePause::Release(GetWorld(), PauseHold::Menu);
    }
}

void PauseMenu::Restart() {
    Resume();
    GameProgress::ReloadLevel(GetWorld());
}

void PauseMenu::OpenSettings() {
    Pause();
    // Without a settings object, the panel that Pause has just shown stays up.
    if (eng::SceneObject* s = settings.Get()) {
        if (eng::SceneObject* p = panel.Get()) p->SetActive(false);
        s->SetActive(true);
    }
}

void PauseMenu::CloseSettings() {
    if (eng::SceneObject* s = settings.Get()) s->SetActive(false);
    // If the game is not held, closing the settings must not bring up the menu.
    if (holding_)
        if (eng::SceneObject* p = panel.Get()) p->SetActive(true);
}

void PauseMenu::Quit() {
    GetWorld().Quit();
}

void PauseMenu::Back() {
    if (!holding_)
        Pause();
    else if (SettingsShown())
        CloseSettings();
    else
        Resume();
}

void PauseMenu::OnCreated() {
    GameSettings::ApplyStored(GetWorld());
}

void PauseMenu::OnUpdate() {
    const eng::Input* input = GetWorld().GetService<eng::Input>();
    if (input && input->GetKeyDown(eng::Key::Escape)) Back();
}

void PauseMenu::OnDisabled() {
    if (!holding_) return;
    holding_ = false;
    GamePause::Release(GetWorld(), PauseHold::Menu);
}
