/*
 * Flips one stored flag and shows its state as text and colour. Toggle only writes the setting;
 * the label and image change in Refresh, which the base class runs on enabling and after a setting
 * key is written.
 */
#include "game/ui/SettingToggle.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<GameSettings::Flag>() {
    static const EnumInfo info{"GameSettings.Flag",
                               {{"InvertAim", 0}, {"LeftHanded", 1}, {"ScreenShake", 2}, {"Fullscreen", 3}}};
    return info;
}

void SettingToggle::Toggle() {
    GameSettings::Set(GetWorld(), setting, !GameSettings::Get(GetWorld(), setting));
}

void SettingToggle::Refresh() {
    const bool on = GameSettings::Get(GetWorld(), setting);
    Show(label.Get(), (on ? onText : offText).GetText());
    if (eng::Image* i = image.Get()) i->color = on ? onColor : offColor;
}
