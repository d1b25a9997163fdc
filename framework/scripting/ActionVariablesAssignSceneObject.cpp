/*
 * Picks one source by `valueFrom`, boxes it and writes it with a single Set, then returns. Nothing
 * is kept between executions.
 */
#include "framework/scripting/ActionVariablesAssignSceneObject.h"

#include "framework/scripting/VariableActionSupport.h"

namespace Tavrin::Variables {

void ActionVariablesAssignSceneObject::ExecuteAssignement(eng::SceneObject* target) {
    switch (valueFrom) {
    case ValueFrom::Player:
        variable.Set(Boxed(&RequirePlayer()), target);
        return;
    case ValueFrom::Invoker:
        // The invoker is boxed without a RequireInvoker call, so a null target reaches Boxed as it
        // is.
        variable.Set(Boxed(target), nullptr);
        return;
    case ValueFrom::Constant:
        variable.Set(Boxed(value), target);
        return;
    case ValueFrom::GlobalVariable:
    case ValueFrom::LocalVariable:
    case ValueFrom::ListVariable:
        variable.Set(VariableSource(target), target);
        return;
    }
}

} // namespace Tavrin::Variables
