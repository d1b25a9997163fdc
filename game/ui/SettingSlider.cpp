/*
 * Ties a slider to one numeric setting in both directions. Moving the slider calls Store through
 * the listener added in OnEnabled; Refresh, which the base class runs on enabling and after a
 * setting key is written, brings the stored value back to the slider and its text. The aim
 * sensitivity has its own accessors, while the four volumes share one pair and are told apart by
 * VolumeIndex.
 */
#include "game/ui/SettingSlider.h"

#include "game/ui/GameSettings.h"

#include "framework/audio/AudioManager.h"

#include "engine/core/World.h"

#include <fmt/format.h>

#include <cmath>

// The numbers repeat the enumerators' implicit values, so a new order in the header has to be made
// here too.
template <> const eng::EnumInfo& eng::EnumOf<SettingSlider::Setting>() {
    static const EnumInfo info{
        "SettingSlider.Setting",
        {{"AimSensitivity", 0}, {"MasterVolume", 1}, {"MusicVolume", 2}, {"SoundVolume", 3}, {"VoiceVolume", 4}}};
    return info;
}

namespace {

/// The audio manager's index of a volume setting.
std::int32_t VolumeIndex(SettingSlider::Setting s) {
    using Tavrin::Audio::AudioManager;
    switch (s) {
    case SettingSlider::Setting::MusicVolume:
        return AudioManager::INDEX_VOLUME_MUSIC;
    case SettingSlider::Setting::SoundVolume:
        return AudioManager::INDEX_VOLUME_SOUND;
    case SettingSlider::Setting::VoiceVolume:
        return AudioManager::INDEX_VOLUME_VOICE;
    // Serves MasterVolume; Stored and Store deal with AimSensitivity before they ask for an index.
    default:
        return AudioManager::INDEX_VOLUME_MASTR;
    }
}

} // namespace

float SettingSlider::Stored() const {
    if (setting == Setting::AimSensitivity) return GameSettings::AimSensitivity(GetWorld());
    return GameSettings::Volume(GetWorld(), VolumeIndex(setting));
}

void SettingSlider::Store(float value) {
    if (setting == Setting::AimSensitivity)
        GameSettings::SetAimSensitivity(GetWorld(), value);
    else
        GameSettings::SetVolume(GetWorld(), VolumeIndex(setting), value);
}

void SettingSlider::OnEnabled() {
    if (eng::Slider* s = slider.Get()) {
        listening_ = s;
        listener_ = s->onValueChanged.Add([this](float value) { Store(value); });
    }
    SettingWidget::OnEnabled();
}

void SettingSlider::OnDisabled() {
    // listening_ is only compared, not dereferenced, as the slider it points to may be gone by
    // now.
    if (eng::Slider* s = slider.Get(); s != nullptr && s == listening_) s->onValueChanged.Remove(listener_);
    listening_ = nullptr;
    SettingWidget::OnDisabled();
}

void SettingSlider::Refresh() {
    const float v = Stored();
    // Without notifying, since the listener would store the value again, and that write could lead
    // straight back here.
    if (eng::Slider* s = slider.Get()) s->SetValueWithoutNotify(v);
    // Rounded to the nearest percent; a plain cast would cut 79.6 to 79.
    Show(valueText.Get(), setting == Setting::AimSensitivity
                              ? fmt::format("{:.2f}x", v)
                              : fmt::format("{}%", static_cast<int>(std::lround(v * 100.0f))));
}
