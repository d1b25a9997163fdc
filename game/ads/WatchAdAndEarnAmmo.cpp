/*
 * Grants the ammunition reward by writing one new total to both the preference store and the
 * global variable, then announcing it.
 */
#include "game/ads/WatchAdAndEarnAmmo.h"

#include "game/common/ConfigurationError.h"

#include "framework/core/EventDispatchManager.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace Tavrin::Core {

using Tavrin::Variables::VariablesManager;

float WatchAdAndEarnAmmo::getTotalAmmo() const {
    return VariablesManager::GetGlobal(GameNames::TOTAL_AMMO).As<float>();
}

void WatchAdAndEarnAmmo::addAmmo() {
    const float v = getTotalAmmo() + AMMO_REWARD;
    // The store comes first: if it is missing, the error is raised while the variable still holds
    // the old total. With 30 rounds held, both receive 80.
    Require(GetWorld().GetService<eng::PreferenceStore>(), *this, "WatchAdAndEarnAmmo", "no preference store")
        .SetFloat(GameNames::TOTAL_AMMO, v);
    VariablesManager::SetGlobal(GameNames::TOTAL_AMMO, v);
    if (auto* bus = EventDispatchManager::Instance()) bus->Dispatch(GameNames::AMMO_EARNED, &Object());
}

} // namespace Tavrin::Core
