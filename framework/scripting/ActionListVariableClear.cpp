/*
 * Clears a list in one backwards pass, with IsEmpty choosing the items to drop when the filled
 * ones are to stay.
 */
#include "framework/scripting/ActionListVariableClear.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableClear::ClearType>() {
    static const EnumInfo info{"ActionListVariableClear.ClearType", {{"ClearAll", 0}, {"ClearEmpty", 1}}};
    return info;
}

namespace Tavrin::Variables {

namespace {

// The kind is tested before the value is read as an object reference, so a value of another kind
// simply counts as filled.
bool IsEmpty(const Variable* item) {
    if (item == nullptr) return true;
    const Boxed value = item->Get();
    if (value.IsNone()) return true;
    return value.Is<eng::Ref<eng::SceneObject>>() && !value.As<eng::Ref<eng::SceneObject>>();
}

} // namespace

bool ActionListVariableClear::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    if (list == nullptr) return true;
    // Counting down keeps the unvisited indices valid: removing item 2 of 4 shifts only the old
    // item 3, which was already checked.
    for (std::int32_t i = list->Count() - 1; i >= 0; --i)
        if (clear == ClearType::ClearAll || IsEmpty(list->Get(i))) list->Remove(i);
    return true;
}

} // namespace Tavrin::Variables
