/*
 * Holds the shared read, compute and write sequence; a derived class supplies just Operate, which
 * turns the current number into the new one.
 */
#include "framework/scripting/ActionVariableOperationBase.h"

#include "framework/scripting/VariableActionSupport.h"

namespace Tavrin::Variables {

bool ActionVariableOperationBase::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    const float current = ReadNumberOrZero(variable, target);
    variable.Set(Boxed(Operate(current)), target);
    return true;
}

} // namespace Tavrin::Variables
