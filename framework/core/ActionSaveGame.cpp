#include "framework/core/ActionSaveGame.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

namespace {

eng::Routine SaveThenWaitAFrame(bool useCurrentProfile, std::int32_t selectProfile) {
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        (void)manager->Save(useCurrentProfile ? manager->GetCurrentProfile() : selectProfile);
    // The last value, 0, is already there when the frame's wait ends: the list goes on in that frame.
    co_yield 0;
}

} // namespace

eng::Routine ActionSaveGame::Execute(eng::SceneObject*, ActionArray&, int) {
    return SaveThenWaitAFrame(useCurrentProfile, selectProfile);
}

} // namespace Tavrin::Core
