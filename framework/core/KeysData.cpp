/*
 * Keeps one stored list of keys per profile, going through the SaveLoadManager so that changes
 * made during a save join that save's batch. Update merges with the stored list instead of
 * replacing it, so keys from earlier saves stay known to Delete.
 */
#include "framework/core/KeysData.h"

#include "framework/core/SaveLoadManager.h"
#include "framework/core/SaveRecord.h"

#include "engine/core/World.h"

#include <algorithm>

namespace Tavrin::Core {

std::string KeysData::GetKey(std::int32_t profile) {
    return SaveLoadManager::GetKeyName(profile, "key-references");
}

KeysData::Data KeysData::GetCurrentKeys(std::int32_t profile) {
    Data data;
    const std::string key = GetKey(profile);
    const std::string text = manager_.ReadString(key);
    if (text.empty()) return data;
    std::string error;
    if (!SaveRecordType::DecodeText(text, data, error)) {
        manager_.GetWorld().GetLog().Error("SaveLoadManager: {}: {}; the list of the profile's keys starts empty", key,
                                           error);
        // Drops whatever a failed decode may have left in the list.
        data.keys.clear();
    }
    return data;
}

void KeysData::Update(std::int32_t profile, const std::vector<std::string>& keys) {
    Data data = GetCurrentKeys(profile);
    // With "a", "b" stored and "b", "c" given, the list becomes "a", "b", "c".
    for (const std::string& key : keys)
        if (std::find(data.keys.begin(), data.keys.end(), key) == data.keys.end()) data.keys.push_back(key);
    manager_.WriteString(GetKey(profile), SaveRecordType::EncodeValue(data));
}

void KeysData::Delete(std::int32_t profile) {
    const Data data = GetCurrentKeys(profile);
    for (const std::string& key : data.keys)
        manager_.DeleteString(key);
    manager_.DeleteString(GetKey(profile));
}

} // namespace Tavrin::Core
