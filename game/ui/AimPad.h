#pragma once

#include "game/ui/SettingWidget.h"

#include "game/shooting/PlayerMovementController.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

/// A pad that lies under the HUD's controls and covers the rest of the screen: a drag on it, with the mouse or a
/// finger, turns the player's aim directly. The view follows the pointer, a drag across the screen's height
/// turning by the field of view shown (so zoomed in, the same drag turns less), times the aim-sensitivity setting;
/// dragging up looks up unless the invert setting is on. The turn goes through the scene's aim controller
/// (PlayerMovementController), which also gets both settings for its joystick turn.
class AimPad : public SettingWidget, public eng::IDragHandler {
public:
    template <class V> void Fields(V&) {}

    /// Turns by a drag of `pixels` (x right, y up).
    void Turn(eng::Vector2 pixels);

    void OnDrag(const eng::PointerEventData& data) override;
    /// Hands the settings to the aim controller (which may come and go with the scene).
    void OnUpdate() override;

protected:
    void Refresh() override;

private:
    PlayerMovementController* Controller();

    eng::Ref<PlayerMovementController> controller_;
    float sensitivity_ = 1.0f;
    bool invert_ = false;
};
