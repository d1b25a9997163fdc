/*
 * Configures the shared glide with step logging and a fixed duration, and leaves the movement
 * itself to GlideToParent.
 */
#include "game/levels/MoveIntroCam.h"

#include "game/levels/IntroCamGlide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <utility>

namespace Tavrin::Core {

eng::Routine MoveIntroCam::Execute(eng::SceneObject*, ActionArray&, int) {
    IntroCamGlide how;
    // Built now as text, so errors raised frames later can still name this object.
    how.who = fmt::format("MoveIntroCam on '{}'", Object().Path());
    how.logSteps = true;
    return GlideToParent(&GetWorld(), objToMove, easing, DURATION, std::move(how));
}

} // namespace Tavrin::Core
