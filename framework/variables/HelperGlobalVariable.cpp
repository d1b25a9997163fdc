/*
 * Forwards reads, writes and type queries to VariablesManager under the stored name. The invoker
 * plays no part in them, so null will do for it.
 */
#include "framework/variables/HelperGlobalVariable.h"

#include "framework/variables/VariablesManager.h"

namespace Tavrin::Variables {

Boxed HelperGlobalVariable::Get(eng::SceneObject*) {
    return VariablesManager::GetGlobal(name);
}

void HelperGlobalVariable::Set(const Boxed& value, eng::SceneObject*) {
    VariablesManager::SetGlobal(name, value);
}

std::string HelperGlobalVariable::ToStringValue(eng::SceneObject* invoker) {
    return ValueText(Get(invoker));
}

DataType HelperGlobalVariable::GetDataType(eng::SceneObject*) {
    return VariablesManager::GetGlobalType(name);
}

} // namespace Tavrin::Variables
