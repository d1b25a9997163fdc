#include "game/ui/SettingWidget.h"

#include "game/ui/GameSettings.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"

void SettingWidget::OnEnabled() {
    if (auto* prefs = GetWorld().GetService<eng::PreferenceStore>()) {
        store_ = prefs;
        listener_ = prefs->written.Add([this](std::string_view key, std::string_view) {
            if (GameSettings::IsSettingKey(key)) Refresh();
        });
    }
    Refresh();
}

void SettingWidget::OnDisabled() {
    // The store may be gone already when the World is torn down after its owner let go of it.
    if (store_ != nullptr && GetWorld().GetService<eng::PreferenceStore>() == store_) store_->written.Remove(listener_);
    store_ = nullptr;
}

void SettingWidget::Show(eng::Text* label, std::string_view text) {
    if (label == nullptr || label->text == text) return;
    label->text = std::string(text);
    GetWorld().Events().uiTextChanged.Invoke(*label, label->text);
}
