/*
 * Keeps the table of saved profiles in step between memory and the manager's string storage. The
 * constructor decodes the stored text and then subscribes to the save event; from then on each
 * event stamps one entry and writes the whole table back under the same key. Decoding reports
 * failure for the text as a whole, while the queries work on the in-memory table alone.
 */
#include "framework/core/SavesData.h"

#include "framework/core/SaveLoadManager.h"
#include "framework/core/SaveRecord.h"

#include "engine/core/World.h"

#include <fmt/format.h>

namespace Tavrin::Core {

SavesData::SavesData(SaveLoadManager& manager) : manager_(manager) {
    const std::string text = manager_.ReadString(STORE_KEYFMT);
    if (!text.empty()) {
        // Decoding fills a local table, because a text that fails on a date has already put
        // entries into it; `profiles` is replaced only on success.
        Profiles read;
        std::string error;
        if (Decode(text, read, error))
            profiles = std::move(read);
        else
            manager_.GetWorld().GetLog().Error("SaveLoadManager: {}: {}; the table of saved profiles starts empty",
                                               STORE_KEYFMT, error);
    }
    manager_.onSave.Add(eng::Callback<std::int32_t>(this, &SavesData::OnSave));
}

SavesData::~SavesData() {
    // The subscription refers to this object, so it has to end before the object does.
    manager_.onSave.Remove(eng::Callback<std::int32_t>(this, &SavesData::OnSave));
}

bool SavesData::Decode(std::string_view text, Profiles& into, std::string& error) {
    eng::RecordDocument doc;
    if (!doc.Parse(text, error)) return false;
    // A key without a value (or the reverse) would pass the dictionary's own reading as an empty entry.
    const record::Value& root = doc.Root();
    if (root.kind == eng::RecordDocument::Kind::Object) {
        const record::Value* keys = nullptr;
        const record::Value* values = nullptr;
        std::uint32_t index = doc.First(root);
        for (std::uint32_t i = 0; i < root.size; ++i) {
            const record::Value& member = doc.At(index);
            if (member.key == "keys") keys = &member;
            if (member.key == "values") values = &member;
            index = member.next;
        }
        // Compared only when both are arrays; other shapes are left to DecodeValue below. Two keys
        // with one value stop here with "/values: 1 values for 2 keys".
        if (keys && values && keys->kind == eng::RecordDocument::Kind::Array &&
            values->kind == eng::RecordDocument::Kind::Array && keys->size != values->size) {
            error = fmt::format("/values: {} values for {} keys", values->size, keys->size);
            return false;
        }
    }
    if (!SaveRecordType::DecodeValue(doc, root, into, error)) return false;
    std::size_t i = 0;
    for (const auto& [profile, entry] : into) {
        if (!eng::DateTime::Parse(entry.date)) {
            error = fmt::format("/values/{}/date: '{}' is not a date of the form yyyy-MM-dd HH:mm:ss", i, entry.date);
            return false;
        }
        ++i;
    }
    return true;
}

std::int32_t SavesData::GetLastSave() const {
    eng::DateTime latest; // the earliest representable moment
    std::int32_t best = -1;
    for (const auto& [profile, entry] : profiles) {
        const std::optional<eng::DateTime> date = eng::DateTime::Parse(entry.date);
        // Strictly later, so a tie keeps the lower number: if profiles 2 and 5 share the latest
        // date, 2 is returned.
        if (date && *date > latest) {
            latest = *date;
            best = profile;
        }
    }
    return best;
}

// The pointer leads into the map itself: adding other profiles leaves it valid, removing this one
// or replacing the table does not.
const SavesData::Profile* SavesData::GetProfileInfo(std::int32_t profile) const {
    auto it = profiles.dictionary.find(profile);
    return it == profiles.dictionary.end() ? nullptr : &it->second;
}

void SavesData::OnSave(std::int32_t profile) {
    // The subscript below adds the entry at a profile's first save and finds it again at later
    // ones, so repeated saves only change the date.
    const eng::LocalClock* clock = manager_.GetWorld().GetService<eng::LocalClock>();
    // Without a clock (a run that gave none) the save still lands, dated the earliest moment.
    profiles[profile].date = (clock != nullptr ? clock->Now() : eng::DateTime{}).ToText();
    manager_.WriteString(STORE_KEYFMT, SaveRecordType::EncodeValue(profiles));
}

} // namespace Tavrin::Core
