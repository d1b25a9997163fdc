/*
 * Starts the load in Execute and lets the shared Wait record tell the routine when to end.
 */
#include "framework/core/ActionLoadLastGame.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

bool ActionLoadLastGame::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    SaveLoadManager* manager = SaveLoadManager::Instance();
    return manager == nullptr || manager->GetLastSave() < 0;
}

eng::Routine ActionLoadLastGame::Execute(eng::SceneObject*, ActionArray&, int) {
    wait_ = std::make_shared<ActionLoadGame::Wait>();
    SaveLoadManager* manager = SaveLoadManager::Instance();
    // When LoadLast returns false the record is completed here, since the routine would otherwise
    // wait for a callback that never comes.
    if (manager == nullptr || !manager->LoadLast([wait = wait_] { wait->complete = true; })) wait_->complete = true;
    return ActionLoadGame::UntilComplete(wait_);
}

void ActionLoadLastGame::Stop() {
    if (wait_) wait_->stopped = true;
}

} // namespace Tavrin::Core
