/*
 * Asks the save manager for the profile's info; without a manager the answer is the same as
 * without an entry.
 */
#include "framework/scripting/ConditionHasSaveGame.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

bool ConditionHasSaveGame::Check(eng::SceneObject* target) {
    SaveLoadManager* manager = SaveLoadManager::Instance();
    return manager != nullptr && manager->GetProfileInfo(profile.GetInt(target)) != nullptr;
}

} // namespace Tavrin::Core
