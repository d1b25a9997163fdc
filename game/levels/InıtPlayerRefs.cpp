/*
 * Moves stored progress into the globals in two phases: a placeholder at once, then the real
 * values from a routine that runs later. The preference store is read in between, and the fields
 * keep the raw values while the defaults are applied only on publishing.
 */
#include "game/levels/InıtPlayerRefs.h"

#include "game/common/ConfigurationError.h"
#include "game/common/GameNames.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>

using Tavrin::Variables::VariablesManager;

namespace {

// Works on copies of the three numbers, so changing the component's fields after the start does
// not alter what is published.
eng::Routine PublishProgress(float lastLevel, float totalAmmo, float totalCoins) {
    co_yield eng::WaitSeconds{0.0};
    // A stored 3 is published as 3, while 0, which an absent key also gives, becomes 1. The test
    // is on the value alone, so ammunition spent down to 0 comes back as 50.
    VariablesManager::SetGlobal(GameNames::LAST_LEVEL,
                                lastLevel > 0.0f ? lastLevel : InıtPlayerRefs::DEFAULT_LAST_LEVEL);
    VariablesManager::SetGlobal(GameNames::TOTAL_AMMO,
                                totalAmmo > 0.0f ? totalAmmo : InıtPlayerRefs::DEFAULT_TOTAL_AMMO);
    VariablesManager::SetGlobal(GameNames::TOTAL_COINS, totalCoins > InıtPlayerRefs::DEFAULT_TOTAL_COINS
                                                            ? totalCoins
                                                            : InıtPlayerRefs::DEFAULT_TOTAL_COINS);
}

} // namespace

void InıtPlayerRefs::OnFirstFrame() {
    // Integers on purpose: the Number variables convert them, as every listener of theirs expects.
    VariablesManager::SetGlobal(GameNames::LAST_LEVEL, std::int32_t{-1});
    VariablesManager::SetGlobal(GameNames::TOTAL_AMMO, std::int32_t{-1});
    VariablesManager::SetGlobal(GameNames::TOTAL_COINS, std::int32_t{-1});
    // The placeholders are already written here, so a missing store throws with all three
    // variables at -1.
    const eng::PreferenceStore& prefs =
        Require(GetWorld().GetService<eng::PreferenceStore>(), *this, "InıtPlayerRefs", "no preference store");
    lastLevel = prefs.GetFloat(GameNames::LAST_LEVEL);
    totalAmmo = prefs.GetFloat(GameNames::TOTAL_AMMO);
    totalCoins = prefs.GetFloat(GameNames::TOTAL_COINS);
    StartRoutine(PublishProgress(lastLevel, totalAmmo, totalCoins));
}
