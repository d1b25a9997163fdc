#pragma once

#include "framework/core/SerializableDictionaryBase.h"

#include "engine/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Core {

class SaveLoadManager;

/// The table of saved profiles and the date of each one's last save, kept under "gamedata:profiles". Read from
/// the storage when it is made, rewritten by every save (it listens to the manager's onSave).
class SavesData {
public:
    static constexpr std::string_view STORE_KEYFMT = "gamedata:profiles";

    /// One profile's entry.
    struct Profile {
        /// The local date and time of its last save, as eng::DateTime::ToText writes it ("2024-05-01 09:07:03").
        std::string date;
        template <class V> void Fields(V& v) { v("date", date); }
    };
    /// Profiles by number; saved as parallel arrays `keys` and `values`.
    class Profiles : public SerializableDictionaryBase<std::int32_t, Profile> {
    public:
        static constexpr std::string_view RECORD_NAME = "SavesData.Profiles";
    };

    /// Reads the table (a text that does not read as one is logged and the table starts empty), then listens to
    /// `manager`'s onSave. `manager` owns this object.
    explicit SavesData(SaveLoadManager& manager);
    ~SavesData();
    SavesData(const SavesData&) = delete;
    SavesData& operator=(const SavesData&) = delete;

    Profiles profiles;

    /// The profile whose date is the latest, the first in table order among equal dates; -1 for an empty table.
    std::int32_t GetLastSave() const;
    std::int32_t GetSavesCount() const { return static_cast<std::int32_t>(profiles.Count()); }
    /// The profile's entry, or null.
    const Profile* GetProfileInfo(std::int32_t profile) const;

    /// `text` as a table: the records' strict rules, the two arrays of one length, every date readable. False with
    /// `error` ("/pointer: message") otherwise.
    static bool Decode(std::string_view text, Profiles& into, std::string& error);

private:
    /// Enters `profile` with the clock's date and writes the whole table.
    void OnSave(std::int32_t profile);

    SaveLoadManager& manager_;
};

} // namespace Tavrin::Core
