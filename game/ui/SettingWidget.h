#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace eng {
class PreferenceStore;
class Text;
} // namespace eng

/// Base of the settings screen's widgets: each shows one of the player's settings and changes it. It shows the
/// stored value whenever it is shown and again after every write of a setting (a key F11 flips, a language that
/// changes every label), so whatever changed a setting, the screen tells the truth.
class SettingWidget : public eng::Behavior {
public:
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    SettingWidget() = default;
    /// Shows the stored value.
    virtual void Refresh() = 0;
    /// Puts `text` on `label` when it differs, telling the World's observers (the trace) of the new text.
    void Show(eng::Text* label, std::string_view text);

private:
    eng::PreferenceStore* store_ = nullptr;
    int listener_ = 0;
};
