/*
 * Hands `profile` to the save manager; without a manager nothing changes and the list still goes
 * on.
 */
#include "framework/core/ActionCurrentProfile.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

bool ActionCurrentProfile::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) manager->SetCurrentProfile(profile);
    return true;
}

} // namespace Tavrin::Core
