#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Core {

class SaveLoadManager;

/// Each profile's list of every key a save wrote for it, under "gamedata:{0:D2}:key-references", so that the
/// profile can be deleted whole.
class KeysData {
public:
    static constexpr std::string_view STORE_KEYFMT = "gamedata:{0:D2}:key-references";

    /// The saved list.
    struct Data {
        static constexpr std::string_view RECORD_NAME = "KeysData.Data";
        std::vector<std::string> keys;
        template <class V> void Fields(V& v) { v("keys", keys); }
    };

    /// Reads and writes through `manager`'s provider (and its save in progress).
    explicit KeysData(SaveLoadManager& manager) : manager_(manager) {}

    /// Appends to the profile's list each of `keys` not in it yet, keeping the order, and writes the list.
    void Update(std::int32_t profile, const std::vector<std::string>& keys);
    /// Deletes every listed key of the profile, then the list itself.
    void Delete(std::int32_t profile);

private:
    /// The stored list; empty when there is none, and (logged) when its text does not read.
    Data GetCurrentKeys(std::int32_t profile);
    static std::string GetKey(std::int32_t profile);

    SaveLoadManager& manager_;
};

} // namespace Tavrin::Core
