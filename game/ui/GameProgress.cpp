/*
 * Works out how far the player has got, holding no state of its own: the active scene, the
 * preference store and a global variable are read afresh on each call. HighestReached merges these
 * sources and RecordHighest writes the result back, so it has to run before the last-level value
 * is replaced by a lower one. Reloading resets the time scale before it asks for the scene again.
 */
#include "game/ui/GameProgress.h"

#include "game/common/GameNames.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"

#include <charconv>
#include <cmath>

namespace {

/// Raises `highest` to the level number `level` (a float the game keeps, truncated as the game reads it).
void Consider(float level, std::int32_t& highest) {
    // Checked while still a float, so a NaN, an infinity or a huge value never reaches the integer
    // cast. With `highest` at 3, a level of 3.7 passes the test and truncates back to 3.
    if (std::isfinite(level) && level > static_cast<float>(highest) && level < 1000.0f)
        highest = static_cast<std::int32_t>(level);
}

} // namespace

std::int32_t GameProgress::LevelOfScene(std::string_view sceneName) {
    constexpr std::string_view PREFIX = "Level_";
    if (!sceneName.starts_with(PREFIX)) return 0;
    const std::string_view digits = sceneName.substr(PREFIX.size());
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The number has to fill the whole rest of the name: "Level_3b" stops at the b and gives 0, as
    // do "Level_" and "Level_0".
    if (error != std::errc() || end != digits.data() + digits.size() || level < 1) return 0;
    return level;
}

std::int32_t GameProgress::CurrentLevel(const eng::World& world) {
    const eng::Scene* scene = world.ActiveScene();
    return scene != nullptr ? LevelOfScene(scene->Name()) : 0;
}

std::int32_t GameProgress::HighestReached(const eng::World& world) {
    std::int32_t highest = CurrentLevel(world);
    if (const auto* prefs = world.GetService<eng::PreferenceStore>()) {
        const std::int32_t record = prefs->GetInt(GameNames::PROGRESS_HIGHEST_LEVEL);
        if (record > highest) highest = record;
        Consider(prefs->GetFloat(GameNames::LAST_LEVEL), highest);
    }
    // The level being played as the scripts see it, which may be ahead of the store.
    const auto last = Tavrin::Variables::VariablesManager::GetGlobal(GameNames::LAST_LEVEL);
    if (last.Is<float>()) Consider(last.As<float>(), highest);
    // Clamped last, whatever the sources held: 0 from a scene that is no level becomes 1, and 12
    // becomes 7.
    return highest < 1 ? 1 : (highest > LEVEL_COUNT ? LEVEL_COUNT : highest);
}

void GameProgress::RecordHighest(eng::World& world) {
    const std::int32_t highest = HighestReached(world);
    auto* prefs = world.GetService<eng::PreferenceStore>();
    // Written only on a change. A stored record above LEVEL_COUNT differs from the clamped value
    // and is brought down to it.
    if (prefs && prefs->GetInt(GameNames::PROGRESS_HIGHEST_LEVEL) != highest)
        prefs->SetInt(GameNames::PROGRESS_HIGHEST_LEVEL, highest);
}

std::int32_t GameProgress::LevelsSinceInterstitial(const eng::World& world) {
    const auto* prefs = world.GetService<eng::PreferenceStore>();
    return prefs ? prefs->GetInt(GameNames::ADS_LEVELS_SINCE_INTERSTITIAL) : 0;
}

void GameProgress::SetLevelsSinceInterstitial(eng::World& world, std::int32_t levels) {
    if (auto* prefs = world.GetService<eng::PreferenceStore>())
        prefs->SetInt(GameNames::ADS_LEVELS_SINCE_INTERSTITIAL, levels);
}

void GameProgress::ReloadLevel(eng::World& world) {
    auto* scenes = world.GetService<eng::SceneManager>();
    const eng::Scene* scene = world.ActiveScene();
    if (scenes == nullptr || scene == nullptr) return;
    StartAtNormalSpeed(world);
    // A level given by its file on the command line is read from there again.
    if (!scene->Path().empty())
        (void)scenes->LoadSceneFile(scene->Path());
    else
        (void)scenes->LoadScene(scene->Name());
}

void GameProgress::StartAtNormalSpeed(eng::World& world) {
    world.SetTimeScale(1.0f);
}
