/*
 * Chooses a text by `valueFrom` and hands it to the variable in one Set for the invoker. Object
 * names are read at each execution, so a renamed object gives its current name.
 */
#include "framework/scripting/ActionVariablesAssignString.h"

#include "framework/scripting/VariableActionSupport.h"

namespace Tavrin::Variables {

void ActionVariablesAssignString::ExecuteAssignement(eng::SceneObject* target) {
    switch (valueFrom) {
    case ValueFrom::Player:
        variable.Set(Boxed(RequirePlayer().Name()), target);
        return;
    case ValueFrom::Invoker:
        variable.Set(Boxed(RequireInvoker(target).Name()), target);
        return;
    case ValueFrom::Constant:
        variable.Set(Boxed(value), target);
        return;
    case ValueFrom::GlobalVariable:
    case ValueFrom::LocalVariable:
    case ValueFrom::ListVariable:
        // The value read goes to Set as it is; no conversion to text happens here.
        variable.Set(VariableSource(target), target);
        return;
    }
}

} // namespace Tavrin::Variables
