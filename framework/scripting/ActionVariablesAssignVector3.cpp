/*
 * Resolves `valueFrom` to a 3-vector and writes it once for the invoker. The player and invoker
 * sources go through PositionOf, while the constant and the variable sources are passed on
 * directly.
 */
#include "framework/scripting/ActionVariablesAssignVector3.h"

#include "framework/scripting/VariableActionSupport.h"

#include "engine/core/Transform.h"

namespace Tavrin::Variables {

namespace {

eng::Vector3 PositionOf(const eng::SceneObject& object) {
    // Returned by value, so the variable receives a snapshot: an object that moves later leaves it
    // unchanged.
    return object.GetTransform().Position();
}

} // namespace

void ActionVariablesAssignVector3::ExecuteAssignement(eng::SceneObject* target) {
    switch (valueFrom) {
    case ValueFrom::Player:
        variable.Set(Boxed(PositionOf(RequirePlayer())), target);
        return;
    case ValueFrom::Invoker:
        variable.Set(Boxed(PositionOf(RequireInvoker(target))), target);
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
