#pragma once

#include "game/ui/SettingWidget.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <vector>

/// Lays the HUD out for the hand the player holds the controls with: while the left-handed setting is on, every
/// rect of `mirrored` (the fire button, the zoom slider, the joystick) is reflected across the vertical centre
/// line of its parent — anchors, pivot and offset in x — and a Text on it or below it swaps its left and right
/// alignments. With the setting off they are as the file lays them out. Follows the setting as it changes.
class HudLayout : public SettingWidget {
public:
    std::vector<eng::Ref<eng::UiRect>> mirrored;

    template <class V> void Fields(V& v) { v("mirrored", mirrored); }

    /// Whether the controls are mirrored now.
    bool Mirrored() const { return mirroredNow_; }

    void OnCreated() override;

protected:
    void Refresh() override;

private:
    struct Placement {
        eng::Ref<eng::UiRect> rect;
        eng::Vector2 anchorMin;
        eng::Vector2 anchorMax;
        eng::Vector2 pivot;
        eng::Vector2 anchoredPosition;
    };
    void Mirror(bool on);

    std::vector<Placement> authored_;
    std::vector<std::pair<eng::Ref<eng::Text>, eng::TextAlignment>> texts_;
    bool mirroredNow_ = false;
};
