/*
 * Keeps the live global variables in a vector, with a map from each name to its position there.
 * The public calls on an instance build the store first if needed, so they can come in any order.
 * Saving hands out the shared variables themselves, and loading swaps loaded ones into the same
 * positions.
 */
#include "framework/variables/GlobalVariablesManager.h"

#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/SOVariable.h"
#include "framework/variables/TypeError.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/IDatabase.h"
#include "framework/core/SaveLoadManager.h"

namespace Tavrin::Variables {

void GlobalVariablesManager::RequireInit(bool force) {
    if (built_ && !force) return;
    // Registration has its own flag so that a forced rebuild does not register twice. While there
    // is no save manager the flag stays false, and the next forced rebuild tries again.
    if (!igamesaveInitialized) {
        if (Core::SaveLoadManager* saves = Core::SaveLoadManager::Instance()) {
            saves->Initialize(this, static_cast<std::int32_t>(Core::SaveLoadManager::Priority::Normal), false);
            igamesaveInitialized = true;
        }
    }
    const std::shared_ptr<DatabaseVariables> database = Core::IDatabase::LoadDatabaseCopy<DatabaseVariables>();
    variables.clear();
    index_.clear();
    built_ = true;
    for (const SOVariable& declaration : database->GetGlobalVariables().references) {
        SOVariable copy = declaration;
        if (index_.contains(copy.variable.name)) continue; // the first declaration of a name wins
        // The size before the push is the position the variable is about to take, so the index
        // entry must be made first.
        index_.emplace(copy.variable.name, variables.size());
        variables.push_back(std::make_shared<Variable>(std::move(copy.variable)));
    }
}

Variable* GlobalVariablesManager::Get(std::string_view name) {
    RequireInit(false);
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : variables[it->second].get();
}

std::vector<std::string> GlobalVariablesManager::GetNames() {
    RequireInit(false);
    std::vector<std::string> names;
    names.reserve(variables.size());
    for (const auto& variable : variables)
        names.push_back(variable->name);
    return names;
}

void GlobalVariablesManager::InitializeOnLoad() {
    if (GlobalVariablesManager* manager = Instance()) manager->WakeUp();
}

void GlobalVariablesManager::OnCreate() {
    Singleton::OnCreate();
    RequireInit(false);
}

const Core::SaveRecordType& GlobalVariablesManager::GetSaveDataType() {
    return Core::SaveRecordType::Of<DatabaseVariables::Container>();
}

std::any GlobalVariablesManager::GetSaveData() {
    RequireInit(false);
    DatabaseVariables::Container container;
    for (const auto& variable : variables)
        if (variable->CanSave() && variable->save) container.variables.push_back(variable);
    return container;
}

void GlobalVariablesManager::ResetData() {
    RequireInit(true);
}

void GlobalVariablesManager::OnLoad(const std::any& generic) {
    RequireInit(false);
    // The pointer form of any_cast gives null for another type, which lets the mismatch be
    // reported as a TypeError.
    const auto* container = std::any_cast<DatabaseVariables::Container>(&generic);
    if (container == nullptr)
        throw TypeError("variables:global: the loaded record is not a DatabaseVariables.Container");
    for (const std::shared_ptr<Variable>& loaded : container->variables) {
        if (!loaded) continue;
        auto it = index_.find(loaded->name);
        if (it == index_.end()) continue;
        std::shared_ptr<Variable>& current = variables[it->second];
        // The current declaration decides what may be restored, not the record. When the record
        // holds the very object already in the store, there is nothing to swap and no change to
        // announce.
        if (!current->CanSave() || !current->save || current == loaded) continue;
        // A record from before the declaration changed its type would change the variable's type under code
        // that reads it as declared: the declared one stays.
        if (loaded->type != current->type) {
            LogTypeChanged(GetUniqueName(), *current, *loaded);
            continue;
        }
        // The loaded variable has the same name and takes the same position, so index_ stays
        // correct.
        current = loaded;
        VariablesManager::events.OnChangeGlobal(loaded->name);
    }
}

} // namespace Tavrin::Variables
