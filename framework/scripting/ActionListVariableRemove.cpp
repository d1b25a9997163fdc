/*
 * Removes one item at the helper's position and index; the count check keeps an empty list from
 * reaching Remove.
 */
#include "framework/scripting/ActionListVariableRemove.h"

namespace Tavrin::Variables {

bool ActionListVariableRemove::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    if (list != nullptr && list->Count() > 0) list->Remove(listVariables.select, listVariables.index);
    return true;
}

} // namespace Tavrin::Variables
