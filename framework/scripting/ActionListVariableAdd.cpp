/*
 * Looks up the list and the object for the same target and pushes the object, returning true even
 * when nothing was pushed.
 */
#include "framework/scripting/ActionListVariableAdd.h"

namespace Tavrin::Variables {

bool ActionListVariableAdd::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    eng::SceneObject* object = item.GetSceneObject(target);
    if (list != nullptr && object != nullptr) list->Push(Boxed(object), listVariables.select, listVariables.index);
    return true;
}

} // namespace Tavrin::Variables
