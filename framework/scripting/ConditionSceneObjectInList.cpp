/*
 * Searches a list for one object, after ruling out a missing object, a missing list and a list of
 * another type.
 */
#include "framework/scripting/ConditionSceneObjectInList.h"

namespace Tavrin::Variables {

bool ConditionSceneObjectInList::Check(eng::SceneObject* target) {
    const eng::SceneObject* object = containsObject.GetSceneObject(target);
    if (object == nullptr) return false;
    ListVariables* list = listVariables.GetListVariables(target);
    if (list == nullptr || list->type != DataType::SceneObject) return false;

    const std::int32_t count = list->Count();
    // Reading an item moves the cursor; a condition only looks, so it is put back.
    const std::int32_t cursor = list->iterator;
    bool found = false;
    // A match ends the loop through `found` rather than a return, so the cursor is still restored
    // below.
    for (std::int32_t i = 0; i < count && !found; ++i) {
        const Variable* item = list->Get(i);
        if (item == nullptr) continue;
        const Boxed value = item->Get();
        // The type is tested before As, and objects match by identity, not by name.
        found = value.Is<eng::Ref<eng::SceneObject>>() && value.As<eng::Ref<eng::SceneObject>>().Get() == object;
    }
    list->iterator = cursor;
    return found;
}

} // namespace Tavrin::Variables
