/*
 * Picks an object from the target setting and passes it, with the variable's name, to
 * VariablesManager. The object is worked out on each call, and a null one is passed on as it is.
 */
#include "framework/variables/HelperLocalVariable.h"

#include "framework/variables/SceneHookLookup.h"
#include "framework/variables/VariablesManager.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::HelperLocalVariable::Target>() {
    // The numbering differs from HelperListVariable's: Invoker is 1 here but 2 there, so stored
    // numbers cannot be exchanged between the two.
    static const EnumInfo info{"HelperLocalVariable.Target",
                               {{"Player", 0}, {"Invoker", 1}, {"SceneObject", 2}, {"SceneObjectPath", 3}}};
    return info;
}

namespace Tavrin::Variables {

eng::SceneObject* HelperLocalVariable::GetSceneObject(eng::SceneObject* invoker) const {
    switch (targetType) {
    case Target::Player:
        return SceneHookLookup::HookPlayer();
    case Target::Invoker:
        return invoker;
    case Target::SceneObject:
    case Target::SceneObjectPath:
        return targetObject.Get();
    }
    // Reached only when targetType holds a number outside the enum.
    return nullptr;
}

Boxed HelperLocalVariable::Get(eng::SceneObject* invoker) {
    // The last argument has descendants searched too. Get, Set and GetDataType must agree on it to
    // reach the same variable.
    return VariablesManager::GetLocal(GetSceneObject(invoker), name, true);
}

void HelperLocalVariable::Set(const Boxed& value, eng::SceneObject* invoker) {
    VariablesManager::SetLocal(GetSceneObject(invoker), name, value, true);
}

std::string HelperLocalVariable::ToStringValue(eng::SceneObject* invoker) {
    return ValueText(Get(invoker));
}

DataType HelperLocalVariable::GetDataType(eng::SceneObject* invoker) {
    return VariablesManager::GetLocalType(GetSceneObject(invoker), name, true);
}

} // namespace Tavrin::Variables
