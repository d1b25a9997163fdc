/*
 * Applies the chosen cursor operation to the list found for the target. Stepping is left to the
 * list's own methods, and a missing list ends the action with nothing changed.
 */
#include "framework/scripting/ActionListVariableIterator.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableIterator::Operation>() {
    static const EnumInfo info{
        "ActionListVariableIterator.Operation",
        {{"VariableToIterator", 0}, {"IteratorToVariable", 1}, {"IteratorToNext", 2}, {"IteratorToPrevious", 3}}};
    return info;
}

namespace Tavrin::Variables {

bool ActionListVariableIterator::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    if (list == nullptr) return true;
    switch (operation) {
    case Operation::VariableToIterator:
        // Goes through the list's setter rather than writing `iterator` directly, so the list
        // decides how to treat the number.
        list->SetInterator(pointer.GetInt(target));
        break;
    case Operation::IteratorToVariable:
        // Only reads the cursor; the variable is resolved for the same target as the list.
        variable.Set(Boxed(list->iterator), target);
        break;
    case Operation::IteratorToNext:
        list->NextIterator();
        break;
    case Operation::IteratorToPrevious:
        list->PrevIterator();
        break;
    }
    return true;
}

} // namespace Tavrin::Variables
