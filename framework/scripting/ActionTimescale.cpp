/*
 * Reads the number for the target and hands it to the TimeManager; without a manager nothing is
 * set.
 */
#include "framework/scripting/ActionTimescale.h"

#include "framework/core/TimeManager.h"

namespace Tavrin::Core {

bool ActionTimescale::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    const float scale = timeScale.GetValue(target);
    if (TimeManager* time = TimeManager::Instance()) time->SetTimeScale(scale, TimeManager::LAYER_DEFAULT);
    return true;
}

} // namespace Tavrin::Core
