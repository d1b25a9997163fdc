#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class World;
} // namespace eng

/// The pause menu of a level. Escape (a handset's back key comes to the game as Escape), the HUD's pause button
/// or the window losing the player's attention open it; while it is open the game is paused (GamePause's Menu
/// hold) and stays so until the player resumes. Its buttons resume, restart the level, open the settings and
/// quit. It sits on an object that stays active: `panel` is the menu shown while paused, `settings` the settings
/// screen opened from it (both start switched off). Since every level holds one, it also applies the player's
/// stored settings (volumes, language) when it is created.
class PauseMenu : public eng::Behavior {
public:
    /// The menu: shown while paused, hidden while the settings are open.
    eng::Ref<eng::SceneObject> panel;
    /// The settings screen; may be empty.
    eng::Ref<eng::SceneObject> settings;

    template <class V> void Fields(V& v) {
        v("panel", panel);
        v("settings", settings);
    }
    /// The buttons bind these.
    static void Operations(eng::BindableOperations& ops) {
        ops("Pause", &PauseMenu::Pause);
        ops("Resume", &PauseMenu::Resume);
        ops("Restart", &PauseMenu::Restart);
        ops("OpenSettings", &PauseMenu::OpenSettings);
        ops("CloseSettings", &PauseMenu::CloseSettings);
        ops("Quit", &PauseMenu::Quit);
    }

    /// The first enabled pause menu of the loaded scenes, or null.
    static PauseMenu* Find(eng::World& world);

    /// Whether the game is paused by this menu (the menu or its settings are showing).
    bool IsOpen() const { return holding_; }
    /// Pauses and shows the menu; nothing more when it is open already.
    void Pause();
    /// Hides the menu and the settings and lets the game go on.
    void Resume();
    /// Resumes, then loads the level anew (at the end of the frame).
    void Restart();
    /// Shows the settings in place of the menu (pausing first when needed).
    void OpenSettings();
    /// Back from the settings to the menu.
    void CloseSettings();
    /// Ends the application.
    void Quit();
    /// What Escape does: from the settings back to the menu, from the menu back to the game, else opens the menu.
    void Back();

    /// Applies the stored settings.
    void OnCreated() override;
    /// Escape.
    void OnUpdate() override;
    /// Lets go of the pause, so a level left or unloaded while paused leaves the game running.
    void OnDisabled() override;

private:
    bool SettingsShown() const;

    bool holding_ = false;
};
