/*
 * Asks the save manager to delete `profile`; without a manager it deletes nothing and still
 * finishes.
 */
#include "framework/core/ActionDeleteProfile.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

bool ActionDeleteProfile::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) manager->DeleteProfile(profile);
    return true;
}

} // namespace Tavrin::Core
