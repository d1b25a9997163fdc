/*
 * Takes the current count from the global, not from the preference store, and writes the lowered
 * number to both so that they agree afterwards.
 */
#include "game/levels/ReduceAmmoCount.h"

#include "game/common/ConfigurationError.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/NumberText.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace Tavrin::Core {

using Tavrin::Variables::VariablesManager;

bool ReduceAmmoCount::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    const Variables::Boxed value = VariablesManager::GetGlobal(key);
    if (!value.Is<float>())
        ThrowConfigurationError(*this, "ReduceAmmoCount", "\"total-ammo\" is not a declared Number");
    const float c = value.As<float>();
    GetWorld().GetLog().Info(eng::FormatFloat(c));
    // The store comes first: if it is missing, this throws before the variable changes. A count of
    // 50 is written as 49 in both places.
    Require(GetWorld().GetService<eng::PreferenceStore>(), *this, "ReduceAmmoCount", "no preference store")
        .SetFloat(key, c - 1.0f);
    VariablesManager::SetGlobal(key, c - 1.0f);
    return true;
}

} // namespace Tavrin::Core
