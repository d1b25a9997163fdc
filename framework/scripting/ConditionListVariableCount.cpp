/*
 * Fetches the list for the invoker, takes its item count once and compares it with the configured
 * number.
 */
#include "framework/scripting/ConditionListVariableCount.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ConditionListVariableCount::Comparison>() {
    static const EnumInfo info{"ConditionListVariableCount.Comparison",
                               {{"Equals", 0}, {"Different", 1}, {"LessThan", 2}, {"GreaterThan", 3}}};
    return info;
}

namespace Tavrin::Variables {

bool ConditionListVariableCount::Check(eng::SceneObject* target) {
    ListVariables* list = listVariable.GetListVariables(target);
    // A missing list is not treated as one with 0 items: even Different and LessThan are false
    // here.
    if (list == nullptr) return false;
    const std::int32_t items = list->Count();
    switch (comparison) {
    case Comparison::Equals:
        // With 3 items and a `count` of 3 only this case holds, as LessThan and GreaterThan are
        // strict.
        return items == count;
    case Comparison::Different:
        return items != count;
    case Comparison::LessThan:
        return items < count;
    case Comparison::GreaterThan:
        return items > count;
    }
    return false;
}

} // namespace Tavrin::Variables
