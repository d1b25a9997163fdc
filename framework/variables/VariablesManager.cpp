#include "framework/variables/VariablesManager.h"

#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/Variable.h"

#include "engine/core/StaticReset.h"
#include "engine/core/World.h"

#include <utility>

namespace Tavrin::Variables {

namespace {

const eng::StaticReset RESET_STATICS{[] { VariablesManager::events.Clear(); }};

Variable* Find(std::string_view name) {
    GlobalVariablesManager* manager = GlobalVariablesManager::Instance();
    return manager != nullptr ? manager->Get(name) : nullptr;
}

} // namespace

Boxed VariablesManager::GetGlobal(std::string_view name) {
    const Variable* variable = Find(name);
    return variable != nullptr ? variable->Get() : Boxed();
}

void VariablesManager::SetGlobal(std::string_view name, const Boxed& value) {
    Variable* variable = Find(name);
    if (variable == nullptr) return;
    variable->Update(value);
    events.OnChangeGlobal(name);
}

DataType VariablesManager::GetGlobalType(std::string_view name, bool) {
    const Variable* variable = Find(name);
    return variable != nullptr ? variable->GetType() : DataType::Null;
}

bool VariablesManager::ExistsGlobal(std::string_view name) {
    return Find(name) != nullptr;
}

void VariablesManager::Reset() {
    // Local variables join this reset once they exist.
    if (GlobalVariablesManager* manager = GlobalVariablesManager::Instance()) manager->ResetData();
}

void VariablesManager::ObserveGlobalChange(std::string_view name) {
    if (eng::World* world = eng::World::Current()) world->Events().globalVariableChanged.Invoke(name);
}

} // namespace Tavrin::Variables
