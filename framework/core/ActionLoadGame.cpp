#include "framework/core/ActionLoadGame.h"

#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Core {

eng::Routine ActionLoadGame::UntilComplete(std::shared_ptr<Wait> wait) {
    // 0s rather than a wait-until: the last value is 0 when the wait ends, so the list goes on in that frame.
    do {
        co_yield 0;
    } while (!wait->complete && !wait->stopped);
}

eng::Routine ActionLoadGame::Execute(eng::SceneObject*, ActionArray&, int) {
    wait_ = std::make_shared<Wait>();
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) {
        const std::int32_t profile = useCurrentProfile ? manager->GetCurrentProfile() : selectProfile;
        manager->Load(profile, [wait = wait_] { wait->complete = true; });
    } else {
        wait_->complete = true;
    }
    return UntilComplete(wait_);
}

void ActionLoadGame::Stop() {
    if (wait_) wait_->stopped = true;
}

} // namespace Tavrin::Core
