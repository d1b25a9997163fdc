/*
 * Keeps named variables for one scene object by copying its declarations into `variables` and
 * looking them up through `index_`, which maps each name to a position in that vector. Name reads
 * and the first frame go through Initialize, which enters the component in the static REGISTER and
 * then builds the copies. GetSaveData hands out those copies as a container, and OnLoad swaps in
 * loaded ones by name. OnLoad builds nothing itself, so the copies must exist before a record
 * arrives; otherwise no name matches and the record has no effect.
 */
#include "framework/variables/LocalVariables.h"

#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StaticReset.h"

#include <fmt/format.h>

namespace Tavrin::Variables {

namespace {

const eng::StaticReset RESET_REGISTER{[] { LocalVariables::REGISTER.clear(); }};

} // namespace

Variable* LocalVariables::Get(std::string_view name) {
    Initialize(false);
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : variables[it->second].get();
}

void LocalVariables::Initialize(bool force) {
    // A second component with the same gid still builds and serves its own copies, but REGISTER
    // goes on pointing at the first.
    if (!REGISTER.contains(gid)) REGISTER.emplace(gid, eng::Ref<LocalVariables>(this));
    RequireInit(force);
}

void LocalVariables::RequireInit(bool force) {
    if (initalized && !force) return;
    // Checked before anything changes, so a bad declaration leaves the copies as they were.
    for (std::size_t i = 0; i < references.size(); ++i)
        if (!references[i])
            throw MissingReferenceError(
                fmt::format("{}: LocalVariables declaration {} has no MBVariable", Object().Name(), i));
    // From here the vector and the map are refilled together, because a position left over from
    // the old build would point at the wrong variable or past the end. Pointers handed out by Get
    // before this may dangle afterwards.
    initalized = true;
    variables.clear();
    index_.clear();
    for (const eng::Ref<MBVariable>& reference : references) {
        const Variable& declared = reference->variable;
        // Declarations hp, mp, hp give two copies, with hp at 0 and mp at 1; the third adds
        // nothing, so positions stay dense.
        if (index_.contains(declared.name)) continue; // the first declaration of a name wins
        index_.emplace(declared.name, variables.size());
        variables.push_back(std::make_shared<Variable>(declared));
    }
}

std::vector<std::string> LocalVariables::GetNames() {
    Initialize(false);
    std::vector<std::string> names;
    names.reserve(variables.size());
    for (const auto& variable : variables)
        names.push_back(variable->name);
    return names;
}

std::string LocalVariables::GetUniqueName() {
    return "variables:local:" + gid;
}

const Core::SaveRecordType& LocalVariables::GetSaveDataType() {
    return Core::SaveRecordType::Of<DatabaseVariables::Container>();
}

std::any LocalVariables::GetSaveData() {
    DatabaseVariables::Container container;
    // The container shares the Variable objects with this component instead of cloning them, so a
    // later change to a variable also shows in a container that is still held.
    for (const auto& variable : variables)
        if (variable->CanSave() && variable->save) container.variables.push_back(variable);
    return container;
}

void LocalVariables::OnLoad(const std::any& generic) {
    if (!generic.has_value() || isBeingDestroyed) return;
    const auto* container = std::any_cast<DatabaseVariables::Container>(&generic);
    if (container == nullptr)
        throw TypeError(GetUniqueName() + ": the loaded record is not a DatabaseVariables.Container");
    for (const std::shared_ptr<Variable>& loaded : container->variables) {
        if (!loaded) continue;
        auto it = index_.find(loaded->name);
        if (it == index_.end()) continue;
        std::shared_ptr<Variable>& current = variables[it->second];
        // `current == loaded` compares pointers: a container made by GetSaveData may come back
        // holding these same objects, and then there is nothing to replace or announce.
        if (!current->CanSave() || !current->save || current == loaded) continue;
        if (loaded->type != current->type) {
            LogTypeChanged(GetUniqueName(), *current, *loaded);
            continue;
        }
        // Replaced before the event goes out, so a listener that reads the name gets the loaded
        // value.
        current = loaded;
        VariablesManager::events.OnChangeLocal(&Object(), loaded->name);
    }
}

void LocalVariables::OnFirstFrame() {
    Initialize(false);
    if (Core::SaveLoadManager* saves = Core::SaveLoadManager::Instance())
        saves->Initialize(this, static_cast<std::int32_t>(Core::SaveLoadManager::Priority::Normal), false);
}

void LocalVariables::OnDestroyed() {
    if (exitingApplication) return;
    // Only this component's entry: a clone carries its original's gid and never took the key.
    if (auto it = REGISTER.find(gid); it != REGISTER.end() && it->second.Address() == this) REGISTER.erase(it);
    // Set before the save manager is told, so an OnLoad arriving from then on returns without
    // touching the copies.
    isBeingDestroyed = true;
    // Its data lives on for later saves, and for an object of the same gid that registers later.
    if (!Core::SaveLoadManager::IS_EXITING)
        if (Core::SaveLoadManager* saves = Core::SaveLoadManager::Instance()) saves->OnDestroyIGameSave(this);
}

} // namespace Tavrin::Variables
