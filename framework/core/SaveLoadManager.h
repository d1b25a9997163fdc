#pragma once

#include "framework/core/IDataProvider.h"
#include "framework/core/IGameSave.h"
#include "framework/core/KeysData.h"
#include "framework/core/SavesData.h"
#include "framework/core/ScenesData.h"
#include "framework/core/Singleton.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Core {

/// Gathers the state of every object that takes part in saving and writes it, one JSON record per object, under a
/// numbered profile of the storage provider ("gamedata:{profile:D2}:{unique name}"); later restores it, reopening
/// the scenes that were open and handing each object its record. It never knows the objects' types. Kept across
/// scene loads.
///
/// One Save lands whole or not at all: its records, the profile table and the key list go to the provider as one
/// batch. A record that does not read is logged with its key and leaves its object as it was (reset, during a
/// load); nothing a saved object throws escapes Save or Load.
class SaveLoadManager : public Singleton<SaveLoadManager> {
public:
    /// Registration priorities: a load resets and loads the smallest value first.
    enum class Priority : std::int32_t { High = 0, Normal = 50, Low = 100 };

    static constexpr std::string_view STORE_KEYFMT = "gamedata:{0:D2}:{1}";

    /// One registered object.
    struct Storage {
        IGameSave* target = nullptr;
        std::int32_t priority = static_cast<std::int32_t>(Priority::Normal);
        /// Set for a target that is a component: the registration lapses once it is destroyed.
        eng::Ref<eng::Component> component;
        bool isComponent = false;

        /// Whether the target still exists.
        bool Alive() const { return !isComponent || static_cast<bool>(component); }
    };

    /// A record gathered for writing, or kept for an object to come: the value and how it is written.
    struct Record {
        std::any value;
        const SaveRecordType* type = nullptr;
    };

    /// A load is in progress. Process-wide; reset with the World.
    static inline bool IsLoading = false;
    /// At least one load has completed.
    static inline bool IsProfileLoaded = false;
    /// The current profile.
    static inline std::int32_t ActiveProfile = 0;
    /// The profile of the last load started.
    static inline std::int32_t LoadedProfile = 0;

    // Before the tables, which listen to them and so must go first.
    /// Raised with the profile at the start of every save, before anything is gathered.
    eng::Event<std::int32_t> onSave;
    /// Raised with the profile at the end of every load.
    eng::Event<std::int32_t> onLoad;
    /// Raised with the previous and the new profile when the current profile changes.
    eng::Event<std::int32_t, std::int32_t> eventOnChangeProfile;
    /// The table of profiles and their dates; made with the manager (OnCreate, or the first use of one that a scene
    /// brought).
    std::unique_ptr<SavesData> savesData;
    /// The scenes open now.
    std::unique_ptr<ScenesData> scenesData;
    /// Each profile's written keys.
    std::unique_ptr<KeysData> keysData;
    /// The registered objects, in registration order until a load sorts them by priority.
    std::vector<Storage> storage;
    /// Records gathered by saves and by destroyed objects, by unique name; emptied by every load.
    std::map<std::string, Record, std::less<>> data;

    /// Run once at start-up: makes sure the manager exists.
    static void InitializeOnLoad();

    /// Registers `gameSave` (not null): drops registrations whose object is gone, then replaces the one with the
    /// same unique name or appends a new one. Unless `limitOnLoad`, it then hands the object its record: the one kept
    /// in memory, else (after a completed load) the one stored for the active profile.
    void Initialize(IGameSave* gameSave, std::int32_t priority = 50, bool limitOnLoad = false);

    /// Saves every registered object's record (and the kept ones) under `profile`, which becomes the current one;
    /// with DatabaseGeneral::saveScenes also the open scenes. Everything lands in one batch of the provider. False,
    /// with an error logged, when nothing was written: no provider, a record of the wrong type ("Unable to
    /// serialize: ..."), an object that threw, or the provider refused the batch.
    bool Save(std::int32_t profile);
    /// Loads `profile`: it becomes the current one; every registered object is reset and given its stored record,
    /// after the saved scenes were reopened (with saveScenes on; each reopened scene waits a frame, so the load
    /// completes in a later frame; with it off, within this call). `callback` runs at the end, before onLoad. A load
    /// started while another runs takes over: the earlier one stops, and its callback runs when this one ends.
    void Load(std::int32_t profile, std::function<void()> callback = {});
    /// Loads the profile saved last. False, calling nothing, when no profile has been saved.
    bool LoadLast(std::function<void()> callback = {});

    /// Makes `profile` the current one; raises eventOnChangeProfile when it changed.
    void SetCurrentProfile(std::int32_t profile);
    std::int32_t GetCurrentProfile() const { return ActiveProfile; }
    /// Deletes every key saved for `profile` (as one batch) and its table entry in memory; the stored table is
    /// rewritten by the next save. Deleting the current profile also forgets the kept records and every
    /// registration.
    void DeleteProfile(std::int32_t profile);

    std::int32_t GetSavesCount();
    /// The profile saved last (SavesData::GetLastSave); -1 when none was.
    std::int32_t GetLastSave();
    /// The profile's table entry, or null.
    const SavesData::Profile* GetProfileInfo(std::int32_t profile);

    /// For a saved object being destroyed: keeps its record for later saves and for a later object of the same
    /// unique name (not while a load runs, unless it loads the profile loaded before).
    void OnDestroyIGameSave(IGameSave* gameSave);

    /// "gamedata:{0:D2}:{1}": the profile with at least two digits, the sign outside them (-3: "-03"; 123: "123").
    static std::string GetKeyName(std::int32_t profile, std::string_view key);
    /// The profile as "{0:D2}" writes it.
    static std::string ProfileText(std::int32_t profile);

    /// The registrations, in their current order.
    const std::vector<Storage>& GetStorage() const { return storage; }

    /// The provider in use (DatabaseGeneral's); null when there is none.
    std::shared_ptr<IDataProvider> Provider();
    /// The text under `key`: what the save in progress writes there, else the provider's ("" when none).
    std::string ReadString(std::string_view key);
    /// Writes `text` under `key`: with the save in progress, else at once.
    void WriteString(std::string_view key, std::string_view text);
    /// Deletes `key`: with the save or delete in progress, else at once.
    void DeleteString(std::string_view key);

    void OnCreate() override;

private:
    /// Gathers writes into one batch while it lives (the outermost of nested ones commits).
    class BatchScope;

    /// Makes the tables and listens to the scene manager; nothing when done already.
    void EnsureSetUp();
    /// Reads, decodes and applies the object's stored record of `profile`; nothing for an empty text.
    void LoadItem(IGameSave& gameSave, std::int32_t profile);
    /// Applies a record; when OnLoad throws, logs it and resets the object.
    void Apply(IGameSave& gameSave, const std::string& name, const std::any& record);
    /// Drops registrations whose object is gone.
    void Prune();
    /// The one error line of an operation that needs the provider when there is none.
    void LogNoProvider(std::string_view what);
    static eng::Routine LoadRoutine(SaveLoadManager* self, std::int32_t profile);
    /// The load's last steps: reset and load every object, then the callbacks.
    void FinishLoad(std::int32_t profile);

    std::optional<IDataProvider::Batch> batch_;
    /// Reused by every record read, so loading many records does not allocate a parse each.
    eng::RecordDocument scratch_;
    int batchDepth_ = 0;
    eng::RoutineHandle loading_;
    std::vector<std::function<void()>> loadCallbacks_;
    bool setUp_ = false;
};

} // namespace Tavrin::Core
