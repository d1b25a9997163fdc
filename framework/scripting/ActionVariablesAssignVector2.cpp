/*
 * Resolves `valueFrom` to a 2-vector and writes it once for the invoker. The two object sources
 * share PositionOf, which flattens a position; the constant and the variable sources bypass it.
 */
#include "framework/scripting/ActionVariablesAssignVector2.h"

#include "framework/scripting/VariableActionSupport.h"

#include "engine/core/Transform.h"

namespace Tavrin::Variables {

namespace {

eng::Vector2 PositionOf(const eng::SceneObject& object) {
    const eng::Vector3 p = object.GetTransform().Position();
    // Height is dropped and z moves into the second component: a position of (3, 7, 5) gives (3,
    // 5).
    return eng::Vector2(p.x, p.z);
}

} // namespace

void ActionVariablesAssignVector2::ExecuteAssignement(eng::SceneObject* target) {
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
