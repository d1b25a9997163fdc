#pragma once

#include "framework/variables/GlobalID.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/Variable.h"

#include "framework/core/IGameSave.h"

#include "engine/core/Ref.h"

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tavrin::Variables {

/// Named variables that belong to a scene object: working copies of the MBVariable declarations it lists,
/// built on first use. Saved as "variables:local:{gid}".
class LocalVariables : public GlobalID, public Core::IGameSave {
public:
    static constexpr const char* TYPE_NAME = "LocalVariables";

    /// Every initialised component of the running game, by gid. Emptied with the World.
    static inline std::map<std::string, eng::Ref<LocalVariables>, std::less<>> REGISTER;

    /// The declared variables, in order; for a repeated name the first one counts.
    std::vector<eng::Ref<MBVariable>> references;
    /// Set by the first build of the working copies.
    bool initalized = false;
    /// Set when the component is being destroyed.
    bool isBeingDestroyed = false;

    /// The working copy of that name, or null (builds the copies first). Valid until they are rebuilt
    /// (ResetData, a forced init) or the entry is replaced by a load.
    Variable* Get(std::string_view name);
    /// Joins REGISTER under `gid` when that key is free, then RequireInit(force).
    void Initialize(bool force = false);
    /// Builds the working copies when not built yet, or always with `force`. An empty slot in `references`
    /// throws a MissingReferenceError.
    virtual void RequireInit(bool force = false);

    /// The names of the working copies, in order.
    std::vector<std::string> GetNames();

    std::string GetUniqueName() override;
    /// DatabaseVariables::Container.
    const Core::SaveRecordType& GetSaveDataType() override;
    /// A DatabaseVariables::Container of each variable that can be saved and has `save` set, in order.
    std::any GetSaveData() override;
    void ResetData() override { RequireInit(true); }
    /// Takes each loaded variable whose name is declared here as saveable and marked for saving, and notifies
    /// its change under this object. Nothing for an empty record or while being destroyed.
    void OnLoad(const std::any& generic) override;

    void OnFirstFrame() override;
    void OnDestroyed() override;

    template <class V> void Fields(V& v) { v("references", references); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::vector<std::shared_ptr<Variable>> variables; // working copies in declaration order
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

} // namespace Tavrin::Variables
