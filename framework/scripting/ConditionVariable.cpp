/*
 * Supplies the names and numbers of the comparison enum, built on the first call and shared by
 * reference afterwards.
 */
#include "framework/scripting/ConditionVariable.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ConditionVariable::Comparison>() {
    static const EnumInfo info{
        "ConditionVariable.Comparison",
        {{"Equal", 0}, {"EqualInteger", 1}, {"Less", 2}, {"LessOrEqual", 3}, {"Greater", 4}, {"GreaterOrEqual", 5}}};
    return info;
}
