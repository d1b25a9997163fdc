#pragma once

#include "game/ui/SettingWidget.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cstdint>

/// A slider bound to one numeric setting: dragging it stores the value at once, and `valueText` shows it (the aim
/// sensitivity as a multiplier, "1.50x"; a volume as a percentage, "80%"). The slider's own range is the setting's.
class SettingSlider : public SettingWidget {
public:
    enum class Setting : std::int32_t { AimSensitivity, MasterVolume, MusicVolume, SoundVolume, VoiceVolume };

    Setting setting = Setting::AimSensitivity;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Text> valueText;

    template <class V> void Fields(V& v) {
        v("setting", setting);
        v("slider", slider);
        v("valueText", valueText);
    }

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    void Refresh() override;

private:
    float Stored() const;
    void Store(float value);

    eng::Slider* listening_ = nullptr;
    int listener_ = 0;
};

template <> const eng::EnumInfo& eng::EnumOf<SettingSlider::Setting>();
