#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class PreferenceStore;
class World;
} // namespace eng

/// The player's settings, kept in the World's preference store under keys of their own ("settings-...", see
/// GameNames) so that they persist across runs. An absent or unusable entry reads as its default, and numbers are
/// limited to their range when read and when written. Writes land at once; whoever follows a setting listens to
/// the store's `written` event for its key. Without a store every setting reads its default and writes are dropped.
class GameSettings {
public:
    /// The aim-sensitivity multiplier of the joystick turn and of a drag on the screen.
    static constexpr float DEFAULT_AIM_SENSITIVITY = 1.0f;
    static constexpr float MIN_AIM_SENSITIVITY = 0.25f;
    static constexpr float MAX_AIM_SENSITIVITY = 3.0f;

    /// The on-off settings.
    enum class Flag : std::uint8_t { InvertAim, LeftHanded, ScreenShake, Fullscreen };
    /// The key of a flag, and the value it has before the player touches it (screen shake is on).
    static std::string_view FlagKey(Flag flag);
    static bool FlagDefault(Flag flag);

    static float AimSensitivity(const eng::World& world);
    static void SetAimSensitivity(eng::World& world, float multiplier);

    static bool Get(const eng::World& world, Flag flag);
    static void Set(eng::World& world, Flag flag, bool on);

    /// The key of one of the audio manager's four volumes (0 master, 1 music, 2 sound, 3 voice); empty for another
    /// index.
    static std::string_view VolumeKey(std::int32_t index);
    /// A stored volume, 0 to 1; 1 when none is stored.
    static float Volume(const eng::World& world, std::int32_t index);
    /// Stores a volume (limited to 0..1) and gives it to the audio manager at once.
    static void SetVolume(eng::World& world, std::int32_t index, float volume);

    /// The language the player chose, by its name ("Russian"); none when they never chose one.
    static std::optional<std::string> Language(const eng::World& world);
    /// Stores the language's name. Switching the texts to it is the localisation manager's (see ApplyStored).
    static void SetLanguage(eng::World& world, std::string_view languageName);

    /// Hands the stored volumes to the audio manager and switches to the stored language when it is not the
    /// current one; what was never stored is left as it is, so a first run changes nothing. Run when a level
    /// starts.
    static void ApplyStored(eng::World& world);

    /// Whether a preference key is one of the settings'.
    static bool IsSettingKey(std::string_view key);

private:
    static eng::PreferenceStore* Store(const eng::World& world);
};
