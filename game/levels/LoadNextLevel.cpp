/*
 * Builds a scene name from the global level number and hands it to the scene manager, whose result
 * is deliberately dropped.
 */
#include "game/levels/LoadNextLevel.h"

#include "game/common/ConfigurationError.h"
#include "game/levels/LastLevel.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <string>

namespace Tavrin::Core {

std::int32_t LoadNextLevel::getLastLevel() const {
    return LastLevelNumber(*this, "LoadNextLevel");
}

bool LoadNextLevel::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    // A "last-level" of 3.7 gives "Level_3"; the placeholder -1 gives "Level_-1".
    const std::string scene = "Level_" + std::to_string(getLastLevel());
    (void)Require(GetWorld().GetService<eng::SceneManager>(), *this, "LoadNextLevel", "no scene manager")
        .LoadScene(scene);
    return true;
}

} // namespace Tavrin::Core
