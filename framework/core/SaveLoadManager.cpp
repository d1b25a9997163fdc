/*
 * Saves and loads the state of registered objects per profile, through a key-value provider.
 * Objects join with Initialize; Save collects their records into `data`, encodes them and lands
 * them as one batch together with the list of keys. Load clears `data`, optionally reopens the
 * saved scenes in a routine, then FinishLoad resets each live object and applies its stored
 * record. Between the two, `data` keeps the records of destroyed objects, so a later object of the
 * same name can take its state back.
 */
#include "framework/core/SaveLoadManager.h"

#include "framework/core/DatabaseGeneral.h"

#include "engine/core/Guarded.h"
#include "engine/core/StaticReset.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <string>

namespace Tavrin::Core {

namespace {

// These are static members and outlive any one manager, so they are put back to their start values
// for the next World.
const eng::StaticReset RESET_FLAGS{[] {
    SaveLoadManager::IsLoading = false;
    SaveLoadManager::IsProfileLoaded = false;
    SaveLoadManager::ActiveProfile = 0;
    SaveLoadManager::LoadedProfile = 0;
}};

// Records whether the saved object is also a component. If so, the Ref follows that component's
// lifetime, and isComponent tells an emptied Ref from an object that never was a component.
SaveLoadManager::Storage MakeStorage(IGameSave* gameSave, std::int32_t priority) {
    SaveLoadManager::Storage entry;
    entry.target = gameSave;
    entry.priority = priority;
    if (auto* component = dynamic_cast<eng::Component*>(gameSave)) {
        entry.component = eng::Ref<eng::Component>(component);
        entry.isComponent = true;
    }
    return entry;
}

} // namespace

// Gathers the writes and deletes made through the manager while it lives, so that they reach the
// provider in one Commit. Scopes nest by counting batchDepth_: the outermost opens the batch, and
// its destructor drops whatever was not landed. Leaving a save early therefore writes nothing.
class SaveLoadManager::BatchScope {
public:
    explicit BatchScope(SaveLoadManager& manager) : manager_(manager) {
        if (manager_.batchDepth_++ == 0) manager_.batch_.emplace();
    }
    ~BatchScope() {
        if (--manager_.batchDepth_ == 0) manager_.batch_.reset();
    }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

    /// Lands the batch when this scope is the outermost; true when it landed (an inner scope leaves it to the outer).
    bool Commit(IDataProvider& provider) {
        if (manager_.batchDepth_ != 1) return true;
        // An empty batch counts as landed without asking the provider.
        const bool landed = manager_.batch_->Size() == 0 || provider.Commit(*manager_.batch_);
        // Emptied rather than removed: batch_ must stay engaged until the destructor, since
        // Abandon and the manager's write methods still use it.
        manager_.batch_.emplace();
        return landed;
    }
    /// Forgets what the batch gathered; an inner scope abandons the outer one's batch too.
    void Abandon() { manager_.batch_.emplace(); }

private:
    SaveLoadManager& manager_;
};

void SaveLoadManager::InitializeOnLoad() {
    if (SaveLoadManager* manager = Instance()) manager->WakeUp();
}

void SaveLoadManager::OnCreate() {
    Singleton::OnCreate();
    EnsureSetUp();
}

void SaveLoadManager::EnsureSetUp() {
    if (setUp_) return;
    // Set before the work below, so a call that comes back here during set-up returns at once
    // instead of building everything twice.
    setUp_ = true;
    // Before the tables, whose reading may log: whatever they need of the manager exists by then.
    scenesData = std::make_unique<ScenesData>();
    scenesData->ResetData();
    keysData = std::make_unique<KeysData>(*this);
    savesData = std::make_unique<SavesData>(*this);
    // Bound to this component and never removed: the scene manager may go before it, and a listener of a destroyed
    // target is skipped.
    if (eng::SceneManager* scenes = GetWorld().GetService<eng::SceneManager>()) {
        scenes->sceneLoaded.Add(
            *this, [this](eng::Scene& scene, eng::LoadSceneMode mode) { scenesData->Add(scene.Name(), mode); });
        scenes->sceneUnloaded.Add(*this, [this](eng::Scene& scene) { scenesData->Remove(scene.Name()); });
    }
}

std::string SaveLoadManager::ProfileText(std::int32_t profile) {
    // Widened to 64 bits so that negating the lowest 32-bit value cannot overflow. Profile 3 gives
    // "03", 120 gives "120" and -1 gives "-01".
    const std::int64_t wide = profile;
    return wide < 0 ? fmt::format("-{:02}", -wide) : fmt::format("{:02}", wide);
}

std::string SaveLoadManager::GetKeyName(std::int32_t profile, std::string_view key) {
    return fmt::format("gamedata:{}:{}", ProfileText(profile), key);
}

std::shared_ptr<IDataProvider> SaveLoadManager::Provider() {
    return DatabaseGeneral::Load()->GetDataProvider();
}

void SaveLoadManager::LogNoProvider(std::string_view what) {
    GetWorld().GetLog().Error("SaveLoadManager: {}: there is no storage provider (resource '{}')", what,
                              DatabaseGeneral::PROVIDER_PATH);
}

std::string SaveLoadManager::ReadString(std::string_view key) {
    // Writes still waiting in the batch are seen first, so code inside a save reads what it has
    // just written. A pending delete reads as empty text, the same as a missing key.
    if (batch_)
        if (const std::optional<std::string>* pending = batch_->Find(key)) return pending->value_or(std::string());
    std::shared_ptr<IDataProvider> provider = Provider();
    return provider ? provider->GetString(key, "") : std::string();
}

void SaveLoadManager::WriteString(std::string_view key, std::string_view text) {
    if (batch_) {
        batch_->SetString(key, text);
        return;
    }
    if (std::shared_ptr<IDataProvider> provider = Provider())
        provider->SetString(key, text);
    else
        LogNoProvider(fmt::format("'{}' is not written", key));
}

void SaveLoadManager::DeleteString(std::string_view key) {
    if (batch_) {
        batch_->DeleteKey(key);
        return;
    }
    if (std::shared_ptr<IDataProvider> provider = Provider())
        provider->DeleteKey(key);
    else
        LogNoProvider(fmt::format("'{}' is not deleted", key));
}

void SaveLoadManager::Prune() {
    std::erase_if(storage, [](const Storage& entry) { return !entry.Alive(); });
}

void SaveLoadManager::Initialize(IGameSave* gameSave, std::int32_t priority, bool limitOnLoad) {
    assert(gameSave != nullptr);
    EnsureSetUp();
    const std::string key = gameSave->GetUniqueName();
    bool replaced = false;
    // From the last entry back; the walk ends at the first entry of the same name.
    for (std::size_t i = storage.size(); i-- > 0;) {
        // Erasing while walking backwards is fine for the index: the entries that move down have
        // already been visited.
        if (!storage[i].Alive()) {
            storage.erase(storage.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (storage[i].target->GetUniqueName() == key) {
            // Replaced in place, so an object created again under the same name has one entry and
            // keeps its position in the list.
            storage[i] = MakeStorage(gameSave, priority);
            replaced = true;
            break;
        }
    }
    if (!replaced) storage.push_back(MakeStorage(gameSave, priority));
    // The object is now registered for later saves and loads, but its present state is left alone.
    if (limitOnLoad) return;
    // A record in memory comes before the stored one, as it may be newer than the last save.
    // Storage is read only once a profile has been loaded.
    if (auto it = data.find(key); it != data.end()) {
        const std::any record = it->second.value; // OnLoad may register or destroy objects, and so change `data`
        Apply(*gameSave, key, record);
    } else if (IsProfileLoaded) {
        LoadItem(*gameSave, ActiveProfile);
    }
}

void SaveLoadManager::Apply(IGameSave& gameSave, const std::string& name, const std::any& record) {
    eng::Log& log = GetWorld().GetLog();
    // An OnLoad that fails may leave the object half changed, so it is put back to its start
    // state.
    if (!eng::Guarded(log, "OnLoad", name, [&] { gameSave.OnLoad(record); }))
        eng::Guarded(log, "ResetData", name, [&] { gameSave.ResetData(); });
}

void SaveLoadManager::LoadItem(IGameSave& gameSave, std::int32_t profile) {
    const std::string name = gameSave.GetUniqueName();
    const std::string key = GetKeyName(profile, name);
    const std::string text = ReadString(key);
    // Nothing stored for this object: it keeps the state it has, which after FinishLoad's reset is
    // the authored start.
    if (text.empty()) return;
    std::string error;
    const std::any record = gameSave.GetSaveDataType().Decode(text, error, &scratch_);
    if (!record.has_value()) {
        GetWorld().GetLog().Error("SaveLoadManager: {}: {}; the record is not loaded", key, error);
        return;
    }
    Apply(gameSave, name, record);
}

bool SaveLoadManager::Save(std::int32_t profile) {
    EnsureSetUp();
    eng::Log& log = GetWorld().GetLog();
    std::shared_ptr<IDataProvider> provider = Provider();
    if (!provider) {
        LogNoProvider(fmt::format("profile {} is not saved", profile));
        return false;
    }
    // From here until the scope ends, WriteString and DeleteString only gather; the returns below
    // that call Abandon leave the provider without this save's records.
    BatchScope batch(*this);
    // The profile table is written by its own listener, first among them, into this save's batch.
    eng::Guarded(log, "onSave", Name(), [&] { onSave.Invoke(profile); });
    // Done after onSave, so its listeners still see the previously active profile.
    SetCurrentProfile(profile);
    if (DatabaseGeneral::Load()->saveScenes)
        data[std::string(ScenesData::UNIQUE_NAME)] = {scenesData->GetSaveData(), &ScenesData::GetSaveDataType()};

    const std::vector<Storage> entries = storage; // saved objects' code may register others
    for (std::size_t i = entries.size(); i-- > 0;) {
        const Storage& entry = entries[i];
        // The list is a copy, so an object destroyed by another one's code during this walk is
        // still in it and has to be skipped.
        if (!entry.Alive()) continue;
        std::string name;
        std::any record;
        const SaveRecordType* type = nullptr;
        if (!eng::Guarded(log, "GetSaveData", Name(), [&] {
                name = entry.target->GetUniqueName();
                record = entry.target->GetSaveData();
                type = &entry.target->GetSaveDataType();
            })) {
            batch.Abandon();
            log.Error("SaveLoadManager: profile {} is not saved", profile);
            return false;
        }
        if (!record.has_value()) continue;
        // The record must hold exactly the type its object declares, because Encode below works
        // from that declaration.
        if (record.type() != type->Type()) {
            batch.Abandon();
            log.Error("Unable to serialize: {0}. Add [System.Serializable]", SaveRecordType::TypeName(record.type()));
            return false;
        }
        data[name] = {std::move(record), type};
    }
    Prune();

    std::vector<std::string> keys;
    keys.reserve(data.size());
    // Covers more than the live objects: records kept by OnDestroyIGameSave are still in `data`
    // and are written too.
    for (auto& [name, entry] : data) {
        if (!entry.value.has_value() || entry.type == nullptr) continue;
        std::optional<std::string> text = entry.type->Encode(entry.value);
        if (!text) {
            batch.Abandon();
            log.Error("Unable to serialize: {0}. Add [System.Serializable]",
                      SaveRecordType::TypeName(entry.value.type()));
            return false;
        }
        keys.push_back(GetKeyName(profile, name));
        WriteString(keys.back(), *text);
    }
    // Must run before Commit, so that the key list lands in the same batch as the records it
    // names.
    keysData->Update(profile, keys);
    if (!batch.Commit(*provider)) return false;
    // The scope is still open here, so a depth of 1 means this is the outermost save. A save
    // started inside another one raises no event, as its writes have not landed yet.
    if (batchDepth_ == 1) GetWorld().Events().gameSaved.Invoke(profile);
    return true;
}

void SaveLoadManager::Load(std::int32_t profile, std::function<void()> callback) {
    EnsureSetUp();
    // Still a load without one: every object is reset, and whoever waits for the load hears of its end.
    if (!Provider()) LogNoProvider(fmt::format("profile {} is not loaded", profile));
    SetCurrentProfile(profile);
    IsLoading = true;
    LoadedProfile = profile;
    // Records from before the load must go, or Initialize would prefer them to the stored ones of
    // this profile.
    data.clear();
    // Priorities 5, 1, 3 become 5, 3, 1, which FinishLoad walks from the back as 1, 3, 5. Entries
    // of equal priority keep their relative order here, so the later one is loaded first.
    std::stable_sort(storage.begin(), storage.end(),
                     [](const Storage& a, const Storage& b) { return a.priority > b.priority; });
    if (callback) loadCallbacks_.push_back(std::move(callback));
    // A new load replaces one still running. Callbacks of the stopped load stay in loadCallbacks_
    // and run when this one finishes.
    loading_.Stop();
    // If FinishLoad runs within this call, IsLoading is already false afterwards, which tells a
    // finished load from a routine that never started.
    loading_ = StartRoutine(LoadRoutine(this, profile));
    // A manager that cannot host a routine (switched off) still loads the objects, without reopening scenes.
    if (loading_.Empty() && IsLoading) FinishLoad(profile);
}

eng::Routine SaveLoadManager::LoadRoutine(SaveLoadManager* self, std::int32_t profile) {
    if (DatabaseGeneral::Load()->saveScenes) {
        const std::string key = GetKeyName(profile, ScenesData::UNIQUE_NAME);
        const std::string text = self->ReadString(key);
        std::string error;
        // The record lives in the coroutine's frame, so the reference passed to OnLoad below stays
        // valid while this routine is suspended.
        const std::any record = text.empty() ? std::any() : ScenesData::GetSaveDataType().Decode(text, error);
        if (text.empty())
            self->GetWorld().GetLog().Warning("SaveLoadManager: {}: no scenes were saved; the open ones stay", key);
        else if (!record.has_value())
            self->GetWorld().GetLog().Error("SaveLoadManager: {}: {}; the open scenes stay", key, error);
        else
            co_yield self->scenesData->OnLoad(std::any_cast<const ScenesData&>(record));
    }
    self->FinishLoad(profile);
}

void SaveLoadManager::FinishLoad(std::int32_t profile) {
    eng::Log& log = GetWorld().GetLog();
    // Walked backwards over the sorted list, so the smallest priority value goes first. A copy: resetting and
    // loading may register objects or destroy them.
    const std::vector<Storage> entries = storage;
    for (std::size_t i = entries.size(); i-- > 0;) {
        const Storage& entry = entries[i];
        if (!entry.Alive()) continue;
        std::string name;
        eng::Guarded(log, "ResetData", Name(), [&] {
            name = entry.target->GetUniqueName();
            entry.target->ResetData();
        });
        // An empty name means GetUniqueName failed, and ResetData may have destroyed the object;
        // either way there is nothing to load. If only ResetData failed, the record is still
        // applied.
        if (entry.Alive() && !name.empty()) LoadItem(*entry.target, profile);
    }
    Prune();
    // Both flags change before the callbacks and events, so code called from there sees a finished
    // load.
    IsLoading = false;
    IsProfileLoaded = true;
    std::vector<std::function<void()>> callbacks;
    // Swapped out first, so a callback that starts another load queues its own callback for that
    // load without changing the list being walked.
    callbacks.swap(loadCallbacks_);
    for (const std::function<void()>& callback : callbacks)
        eng::Guarded(log, "load callback", Name(), callback);
    eng::Guarded(log, "onLoad", Name(), [&] { onLoad.Invoke(profile); });
    GetWorld().Events().gameLoaded.Invoke(profile);
}

bool SaveLoadManager::LoadLast(std::function<void()> callback) {
    const std::int32_t profile = GetLastSave();
    // A negative number stands for no save to load.
    if (profile < 0) return false;
    Load(profile, std::move(callback));
    return true;
}

void SaveLoadManager::SetCurrentProfile(std::int32_t profile) {
    const std::int32_t previous = ActiveProfile;
    ActiveProfile = profile;
    // ActiveProfile already holds the new value when listeners run, and saving or loading the same
    // profile again raises no event.
    if (previous != profile) eventOnChangeProfile.Invoke(previous, profile);
}

void SaveLoadManager::DeleteProfile(std::int32_t profile) {
    EnsureSetUp();
    if (std::shared_ptr<IDataProvider> provider = Provider()) {
        // The deletes are gathered like a save's writes and reach the provider together.
        BatchScope batch(*this);
        keysData->Delete(profile);
        (void)batch.Commit(*provider);
    } else {
        LogNoProvider(fmt::format("profile {} is not deleted", profile));
    }
    savesData->profiles.Remove(profile);
    // Deleting the active profile also drops the registrations, so an object takes part in later
    // saves only after calling Initialize again.
    if (profile == ActiveProfile) {
        data.clear();
        storage.clear();
    }
}

std::int32_t SaveLoadManager::GetSavesCount() {
    EnsureSetUp();
    return savesData->GetSavesCount();
}

std::int32_t SaveLoadManager::GetLastSave() {
    EnsureSetUp();
    return savesData->GetLastSave();
}

const SavesData::Profile* SaveLoadManager::GetProfileInfo(std::int32_t profile) {
    EnsureSetUp();
    return savesData->GetProfileInfo(profile);
}

// Keeps a leaving object's record in `data`, where Initialize can hand it to a later object of the
// same name and the next Save writes it. Call it while the object can still answer GetSaveData.
void SaveLoadManager::OnDestroyIGameSave(IGameSave* gameSave) {
    if (gameSave == nullptr || IS_EXITING) return;
    // During a load the record is kept only if an earlier load has finished and the profile being
    // loaded is still the active one. On the first load IsProfileLoaded is false, so the record is
    // dropped.
    if (IsLoading && !(IsProfileLoaded && ActiveProfile == LoadedProfile)) return;
    eng::Guarded(GetWorld().GetLog(), "GetSaveData", Name(), [&] {
        std::any record = gameSave->GetSaveData();
        if (record.has_value()) data[gameSave->GetUniqueName()] = {std::move(record), &gameSave->GetSaveDataType()};
    });
}

} // namespace Tavrin::Core
