#include "game/levels/SetLevelInfos.h"

#include "game/common/GameNames.h"
#include "game/levels/LastLevel.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <string>

namespace Tavrin::Core {

namespace {

void SwitchOnChild(eng::SceneObject* canvas, std::string_view name) {
    if (canvas == nullptr) return;
    if (eng::Transform* child = canvas->GetTransform().Find(name)) child->Object().SetActive(true);
}

eng::Routine ShowLevelInfo(SetLevelInfos* action) {
    co_yield eng::WaitSeconds{0.5};
    const std::int32_t n = action->getLastLevel();
    eng::SceneObject* canvas = action->uiCanvas.Get();
    if (n < 8) {
        SwitchOnChild(canvas, "LevelText");
        SwitchOnChild(canvas, "PlayButton");
    } else {
        SwitchOnChild(canvas, "StartFromBeginning");
    }
    // No text for a number outside the table: "level-info" keeps what it holds.
    if (n < 0 || n >= static_cast<std::int32_t>(SetLevelInfos::gameInfos.size())) co_return;
    Variables::VariablesManager::SetLocal(action->parentInfoObject.Get(), GameNames::LEVEL_INFO,
                                          std::string(SetLevelInfos::gameInfos[static_cast<std::size_t>(n)]), false);
}

} // namespace

std::int32_t SetLevelInfos::getLastLevel() const {
    return LastLevelNumber(*this, "SetLevelInfos");
}

bool SetLevelInfos::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    // Hosted on this component: the routine needs it alive, and stops with it.
    StartRoutine(ShowLevelInfo(this));
    return true;
}

} // namespace Tavrin::Core
