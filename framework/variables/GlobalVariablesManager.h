#pragma once

#include "framework/variables/Variable.h"

#include "framework/core/IGameSave.h"
#include "framework/core/Singleton.h"

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tavrin::Variables {

/// The store of global variables: a private copy of the declarations in DatabaseVariables, by name, in
/// declaration order. Kept across scene loads; saved as "variables:global". Code reaches it through
/// VariablesManager.
class GlobalVariablesManager : public Core::Singleton<GlobalVariablesManager>, public Core::IGameSave {
public:
    /// Set once the manager has registered with the save/load manager.
    bool igamesaveInitialized = false;

    /// The variable of that name, or null. Valid until the store is rebuilt (Reset, ResetData) or the entry
    /// replaced by a load.
    Variable* Get(std::string_view name);
    /// Every name, in store order.
    std::vector<std::string> GetNames();

    /// Run once at start-up, after the first scene has loaded: makes sure the manager exists.
    static void InitializeOnLoad();

    /// Registers with the save/load manager and builds the store.
    void OnCreate() override;

    std::string GetUniqueName() override { return "variables:global"; }
    /// DatabaseVariables::Container.
    const Core::SaveRecordType& GetSaveDataType() override;
    /// A DatabaseVariables::Container of every variable that can be saved and has `save` set, in store order.
    std::any GetSaveData() override;
    /// Rebuilds the store from the declarations; no change notifications.
    void ResetData() override;
    /// Takes each loaded variable whose name is declared and whose declaration is saveable and marked for
    /// saving, and notifies its change. Anything but a Container throws a TypeError.
    void OnLoad(const std::any& generic) override;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    /// Builds the store when it does not exist yet, or always with `force`.
    void RequireInit(bool force = false);

    bool built_ = false;
    std::vector<std::shared_ptr<Variable>> variables; // store order
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

} // namespace Tavrin::Variables
