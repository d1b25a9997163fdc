/*
 * Logs a variable's name with its value as resolved for the target, and does not write the
 * variable.
 */
#include "framework/scripting/ActionVariableDebug.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tavrin::Variables {

bool ActionVariableDebug::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    GetWorld().GetLog().Info("{}: {}", variable.ToString(), variable.ToStringValue(target));
    return true;
}

} // namespace Tavrin::Variables
