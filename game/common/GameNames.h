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
