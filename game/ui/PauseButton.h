#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// The way from a button to the scene's pause menu, which lives in another part of the level than the HUD: the
/// HUD's pause button binds Pause, the level screen's settings button Settings. Nothing happens in a scene
/// without a pause menu.
class PauseButton : public eng::Behavior {
public:
    template <class V> void Fields(V&) {}
    static void Operations(eng::BindableOperations& ops) {
        ops("Pause", &PauseButton::Pause);
        ops("Settings", &PauseButton::Settings);
    }

    /// Opens the pause menu.
    void Pause();
    /// Opens the settings of the pause menu (pausing).
    void Settings();
};
