/*
 * Reads a variable, checks its kind and writes back the opposite, all for the same invoker.
 */
#include "framework/scripting/ActionVariablesToggleBool.h"

#include "framework/scripting/VariableActionSupport.h"

namespace Tavrin::Variables {

bool ActionVariablesToggleBool::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    const Boxed current = variable.Get(target);
    // Has to come before As<bool>, which relies on the kind.
    ExpectKind(current, Boxed::Kind::Bool, variable);
    variable.Set(Boxed(!current.As<bool>()), target);
    return true;
}

} // namespace Tavrin::Variables
