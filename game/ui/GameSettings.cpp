/*
 * Reads and writes the player's settings through the world's preference store, which is looked up
 * on each call, so nothing is cached here. Readers fall back to a default when the store or a
 * usable value is missing, and numbers pass through Limit in both directions. Volumes and the
 * language also live in managers outside the store: SetVolume updates the audio manager itself,
 * while SetLanguage only stores a name. ApplyStored carries the stored values over to both
 * managers.
 */
#include "game/ui/GameSettings.h"

#include "game/common/GameNames.h"

#include "framework/audio/AudioManager.h"
#include "framework/localization/LanguageCode.h"
#include "framework/localization/LocalizationManager.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <cmath>

namespace {

// A NaN fails both comparisons and would come back unchanged, so callers test for a finite value
// first.
float Limit(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

eng::PreferenceStore* GameSettings::Store(const eng::World& world) {
    return world.GetService<eng::PreferenceStore>();
}

bool GameSettings::IsSettingKey(std::string_view key) {
    return key.starts_with(GameNames::SETTINGS_PREFIX);
}

float GameSettings::AimSensitivity(const eng::World& world) {
    const eng::PreferenceStore* prefs = Store(world);
    if (!prefs) return DEFAULT_AIM_SENSITIVITY;
    const float v = prefs->GetFloat(GameNames::SETTINGS_AIM_SENSITIVITY, DEFAULT_AIM_SENSITIVITY);
    // The stored number may be out of range or not finite: 5.0 reads as 3.0, 0.1 as 0.25, and a
    // NaN as the default.
    return std::isfinite(v) ? Limit(v, MIN_AIM_SENSITIVITY, MAX_AIM_SENSITIVITY) : DEFAULT_AIM_SENSITIVITY;
}

void GameSettings::SetAimSensitivity(eng::World& world, float multiplier) {
    // A value that is not finite is dropped, which keeps the earlier setting rather than resetting
    // it.
    if (!std::isfinite(multiplier)) return;
    if (eng::PreferenceStore* prefs = Store(world))
        prefs->SetFloat(GameNames::SETTINGS_AIM_SENSITIVITY,
                        Limit(multiplier, MIN_AIM_SENSITIVITY, MAX_AIM_SENSITIVITY));
}

std::string_view GameSettings::FlagKey(Flag flag) {
    switch (flag) {
    case Flag::InvertAim:
        return GameNames::SETTINGS_INVERT_AIM;
    case Flag::LeftHanded:
        return GameNames::SETTINGS_LEFT_HANDED;
    case Flag::ScreenShake:
        return GameNames::SETTINGS_SCREEN_SHAKE;
    case Flag::Fullscreen:
        return GameNames::SETTINGS_FULLSCREEN;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a flag added
    // to the enum also needs its case here, or its key is empty.
    return {};
}

bool GameSettings::FlagDefault(Flag flag) {
    return flag == Flag::ScreenShake;
}

bool GameSettings::Get(const eng::World& world, Flag flag) {
    const eng::PreferenceStore* prefs = Store(world);
    // An absent key is told apart from a stored 0: screen shake that was switched off stays off,
    // while one never touched reads as on.
    if (!prefs || !prefs->HasKey(FlagKey(flag))) return FlagDefault(flag);
    return prefs->GetInt(FlagKey(flag), FlagDefault(flag) ? 1 : 0) != 0;
}

void GameSettings::Set(eng::World& world, Flag flag, bool on) {
    if (eng::PreferenceStore* prefs = Store(world)) prefs->SetInt(FlagKey(flag), on ? 1 : 0);
}

std::string_view GameSettings::VolumeKey(std::int32_t index) {
    using Tavrin::Audio::AudioManager;
    switch (index) {
    case AudioManager::INDEX_VOLUME_MASTR:
        return GameNames::SETTINGS_VOLUME_MASTER;
    case AudioManager::INDEX_VOLUME_MUSIC:
        return GameNames::SETTINGS_VOLUME_MUSIC;
    case AudioManager::INDEX_VOLUME_SOUND:
        return GameNames::SETTINGS_VOLUME_SOUND;
    case AudioManager::INDEX_VOLUME_VOICE:
        return GameNames::SETTINGS_VOLUME_VOICE;
    default:
        return {};
    }
}

float GameSettings::Volume(const eng::World& world, std::int32_t index) {
    const std::string_view key = VolumeKey(index);
    const eng::PreferenceStore* prefs = Store(world);
    // An index without a key reads as full volume, the same as a missing store.
    if (key.empty() || !prefs) return 1.0f;
    const float v = prefs->GetFloat(key, 1.0f);
    return std::isfinite(v) ? Limit(v, 0.0f, 1.0f) : 1.0f;
}

void GameSettings::SetVolume(eng::World& world, std::int32_t index, float volume) {
    const std::string_view key = VolumeKey(index);
    // Both checks come before either write, so an unknown index or a non-finite volume changes
    // neither the audio manager nor the store.
    if (key.empty() || !std::isfinite(volume)) return;
    const float v = Limit(volume, 0.0f, 1.0f);
    // The audio manager gets the volume before the store is written, so a listener to that write
    // finds it already in force. Without a store the change still reaches the manager but is not
    // remembered.
    Tavrin::Audio::AudioManager::SetGlobalVolume(index, v);
    if (eng::PreferenceStore* prefs = Store(world)) prefs->SetFloat(key, v);
}

std::optional<std::string> GameSettings::Language(const eng::World& world) {
    const eng::PreferenceStore* prefs = Store(world);
    if (!prefs || !prefs->HasKey(GameNames::SETTINGS_LANGUAGE)) return std::nullopt;
    std::string name = prefs->GetString(GameNames::SETTINGS_LANGUAGE);
    // An empty name counts as no choice, so callers need not tell it from an absent key.
    if (name.empty()) return std::nullopt;
    return name;
}

void GameSettings::SetLanguage(eng::World& world, std::string_view languageName) {
    if (eng::PreferenceStore* prefs = Store(world)) prefs->SetString(GameNames::SETTINGS_LANGUAGE, languageName);
}

void GameSettings::ApplyStored(eng::World& world) {
    using Tavrin::Audio::AudioManager;
    const eng::PreferenceStore* prefs = Store(world);
    if (!prefs) return;
    // The volumes are the manager's process-wide ones: no manager needs to exist for them.
    for (std::int32_t i = AudioManager::INDEX_VOLUME_MASTR; i <= AudioManager::INDEX_VOLUME_VOICE; ++i)
        if (prefs->HasKey(VolumeKey(i))) AudioManager::SetGlobalVolume(i, Volume(world, i));

    const std::optional<std::string> name = Language(world);
    if (!name) return;
    using Tavrin::Localization::LanguageCode;
    std::int64_t code = 0;
    // A stored name that matches no LanguageCode leaves the language alone. The volumes have
    // already been applied by then.
    if (!eng::EnumOf<LanguageCode>().Parse(*name, code)) return;
    auto* localization = Tavrin::Localization::LocalizationManager::Instance();
    // The comparison avoids switching to the language already in use. Without a manager the stored
    // choice simply stays in the store.
    if (localization && localization->GetCurrentLanguage() != static_cast<LanguageCode>(code))
        localization->ChangeLanguage(static_cast<LanguageCode>(code));
}
