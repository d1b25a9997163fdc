#pragma once

#include <string_view>

/// The names through which the game's code, the level scripts and the preference store meet: global variables,
/// named events and preference keys. Numbers behind them are 32-bit floats. Each is one `constexpr
/// std::string_view` in UPPER_SNAKE here, and code names them only through these; the texts are the system's own,
/// letter for letter, since scene files, scripts and stored preferences use them.
namespace GameNames {

// Preference keys, and global Number variables of the same names.
inline constexpr std::string_view LAST_LEVEL = "last-level";
inline constexpr std::string_view TOTAL_AMMO = "total-ammo";
inline constexpr std::string_view TOTAL_COINS = "total-coins";

// Preference keys of the game's own additions, none of them shared with the level scripts: the player's settings
// (integers 0 or 1 for the switches, floats for the numbers, a language's name) and the game's bookkeeping.
inline constexpr std::string_view SETTINGS_PREFIX = "settings-"; ///< every settings key starts so
inline constexpr std::string_view SETTINGS_AIM_SENSITIVITY = "settings-aim-sensitivity";
inline constexpr std::string_view SETTINGS_INVERT_AIM = "settings-invert-aim";
inline constexpr std::string_view SETTINGS_VOLUME_MASTER = "settings-volume-master";
inline constexpr std::string_view SETTINGS_VOLUME_MUSIC = "settings-volume-music";
inline constexpr std::string_view SETTINGS_VOLUME_SOUND = "settings-volume-sound";
inline constexpr std::string_view SETTINGS_VOLUME_VOICE = "settings-volume-voice";
inline constexpr std::string_view SETTINGS_LANGUAGE = "settings-language";
inline constexpr std::string_view SETTINGS_LEFT_HANDED = "settings-left-handed";
inline constexpr std::string_view SETTINGS_SCREEN_SHAKE = "settings-screen-shake";
inline constexpr std::string_view SETTINGS_FULLSCREEN = "settings-fullscreen";
inline constexpr std::string_view PROGRESS_HIGHEST_LEVEL = "progress-highest-level";               ///< integer
inline constexpr std::string_view ADS_LEVELS_SINCE_INTERSTITIAL = "ads-levels-since-interstitial"; ///< integer

// Global variables.
inline constexpr std::string_view LEVEL_ENEMY_COUNT = "level-enemy-count"; ///< Number: enemies left in the level
inline constexpr std::string_view ENEMY_OBJECT = "enemy-gameobject";       ///< SceneObject: the enemy hit last
inline constexpr std::string_view ADS_INITIALIZED = "zorva-ads-initialized";
inline constexpr std::string_view ADS_LOADED = "zorva-ads-loaded";
inline constexpr std::string_view ADS_TEST_MODE = "zorva-ads-test-mode";
inline constexpr std::string_view ADS_ID_ANDROID = "zorva-ads-id-android";
inline constexpr std::string_view ADS_ID_IOS = "zorva-ads-id-ios";
inline constexpr std::string_view LEVEL_INFO = "level-info"; ///< local String of the level-info object

// Named events.
inline constexpr std::string_view LEVEL_LOST = "level-lost"; ///< raised by a level when a zombie reaches its victim
inline constexpr std::string_view NO_AMMO_LEFT = "no-ammo-left";
inline constexpr std::string_view ENEMY_WILL_DIE_SOON = "enemy-will-die-soon";
inline constexpr std::string_view ENEMY_SHOT = "enemy-shot";
inline constexpr std::string_view ENEMY_SHOT_BUT_CONTINUE = "enemy-shot-but-continue";
inline constexpr std::string_view ADS_INITIALIZED_EVENT = "ads-initialized";
inline constexpr std::string_view AMMO_EARNED = "ammo-earned";

// Scene-object names the game looks for.
inline constexpr std::string_view AFTER_CAM = "AfterCam"; ///< an enemy's end-of-level view, a child of its hit object

// Advertising placements: the defaults of the ads actions.
inline constexpr std::string_view INTERSTITIAL_ANDROID = "Interstitial_Android"; ///< every platform but iOS
inline constexpr std::string_view INTERSTITIAL_IOS = "Interstitial_iOS";

} // namespace GameNames
