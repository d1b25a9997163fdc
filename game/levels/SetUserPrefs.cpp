/*
 * Writes one configured number to two places, the lasting store and the running game's globals,
 * with no check on its range.
 */
#include "game/levels/SetUserPrefs.h"

#include "game/common/ConfigurationError.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace Tavrin::Core {

bool SetUserPrefs::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    // The store is required even when only the global matters: without it this throws and the
    // global stays unchanged.
    Require(GetWorld().GetService<eng::PreferenceStore>(), *this, "SetUserPrefs", "no preference store")
        .SetFloat(key, val);
    // Writing an undeclared global does nothing.
    Variables::VariablesManager::SetGlobal(key, val);
    return true;
}

} // namespace Tavrin::Core
