/*
 * Returns a routine that uses nothing of the component, so its single jump value is always the
 * same.
 */
#include "framework/core/ActionRestartActions.h"

#include <cstdint>
#include <limits>

namespace Tavrin::Core {

namespace {
eng::Routine JumpToStart() {
    co_yield std::numeric_limits<std::int32_t>::min();
}
} // namespace

eng::Routine ActionRestartActions::Execute(eng::SceneObject*, ActionArray&, int) {
    return JumpToStart();
}

} // namespace Tavrin::Core
