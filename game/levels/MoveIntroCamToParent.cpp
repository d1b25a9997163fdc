/*
 * Configures the shared glide to reveal "Player Sight" at its end, with a duration set per action.
 */
#include "game/levels/MoveIntroCamToParent.h"

#include "game/levels/IntroCamGlide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <utility>

namespace Tavrin::Core {

eng::Routine MoveIntroCamToParent::Execute(eng::SceneObject*, ActionArray&, int) {
    IntroCamGlide how;
    how.who = fmt::format("MoveIntroCamToParent on '{}'", Object().Path());
    how.showPlayerSight = true;
    // objToMove, easing and vDuration are copied here, so later edits to these fields do not
    // affect a running glide.
    return GlideToParent(&GetWorld(), objToMove, easing, vDuration, std::move(how));
}

} // namespace Tavrin::Core
