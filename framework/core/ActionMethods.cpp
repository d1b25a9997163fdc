/*
 * Runs the bindings without passing on the target or index.
 */
#include "framework/core/ActionMethods.h"

namespace Tavrin::Core {

bool ActionMethods::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    events.Invoke();
    return true;
}

} // namespace Tavrin::Core
