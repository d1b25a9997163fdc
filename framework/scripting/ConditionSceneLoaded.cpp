/*
 * Looks the scene up by name at each check; an unknown name and an unloaded scene both give false.
 */
#include "framework/scripting/ConditionSceneLoaded.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

bool ConditionSceneLoaded::Check(eng::SceneObject*) {
    const eng::Scene* scene = GetWorld().FindScene(sceneName);
    return scene != nullptr && scene->IsLoaded();
}

} // namespace Tavrin::Core
