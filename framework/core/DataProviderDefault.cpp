/*
 * Forwards each storage call to the preference store of the current World. Store looks the service
 * up afresh on every call, so nothing is cached here and a change of World takes effect at the
 * next access. Reads ask for the store quietly and fall back to a default, while writes and Commit
 * ask with error logging on.
 */
#include "framework/core/DataProviderDefault.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace Tavrin::Core {

eng::PreferenceStore* DataProviderDefault::Store(bool forWriting) {
    eng::World* world = eng::World::Current();
    eng::PreferenceStore* store = world != nullptr ? world->GetService<eng::PreferenceStore>() : nullptr;
    // The log belongs to the World, so with no World at all a write is dropped without a message.
    if (store == nullptr && forWriting && world != nullptr)
        world->GetLog().Error("DataProviderDefault: there is no preference store; nothing is written");
    return store;
}

std::string DataProviderDefault::GetString(std::string_view key, std::string_view defaultValue) {
    eng::PreferenceStore* store = Store(false);
    return store != nullptr ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void DataProviderDefault::SetString(std::string_view key, std::string_view value) {
    if (eng::PreferenceStore* store = Store(true)) store->SetString(key, value);
}

void DataProviderDefault::DeleteAll() {
    if (eng::PreferenceStore* store = Store(true)) store->DeleteAll();
}

void DataProviderDefault::DeleteKey(std::string_view key) {
    if (eng::PreferenceStore* store = Store(true)) store->DeleteKey(key);
}

bool DataProviderDefault::HasKey(std::string_view key) {
    eng::PreferenceStore* store = Store(false);
    // Without a store no key exists, in line with the reads giving their defaults.
    return store != nullptr && store->HasKey(key);
}

float DataProviderDefault::GetFloat(std::string_view key, float defaultValue) {
    eng::PreferenceStore* store = Store(false);
    return store != nullptr ? store->GetFloat(key, defaultValue) : defaultValue;
}

std::int32_t DataProviderDefault::GetInt(std::string_view key, std::int32_t defaultValue) {
    eng::PreferenceStore* store = Store(false);
    return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}

void DataProviderDefault::SetFloat(std::string_view key, float value) {
    if (eng::PreferenceStore* store = Store(true)) store->SetFloat(key, value);
}

void DataProviderDefault::SetInt(std::string_view key, std::int32_t value) {
    if (eng::PreferenceStore* store = Store(true)) store->SetInt(key, value);
}

bool DataProviderDefault::Commit(const Batch& batch) {
    eng::PreferenceStore* store = Store(true);
    // False tells the caller that nothing was written.
    if (store == nullptr) return false;
    eng::PreferenceStore::Batch writes;
    for (const Batch::Op& op : batch.Ops()) {
        // An op that carries a value becomes a text write and one without becomes a deletion; they
        // are queued in the batch's order and handed to the store together by Apply.
        if (op.value)
            writes.SetString(op.key, *op.value);
        else
            writes.DeleteKey(op.key);
    }
    return store->Apply(writes);
}

} // namespace Tavrin::Core
