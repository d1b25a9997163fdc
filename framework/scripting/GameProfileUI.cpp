/*
 * Writes a profile's number and last save date into two text widgets. The first frame fills them
 * and then subscribes UpdateUI to the save manager's onSave, which passes the number of the saved
 * profile; destruction removes that subscription. UpdateUI rounds the profile property, ignores
 * other profiles and sends both texts through Show, which touches a widget only when its text
 * changes.
 */
#include "framework/scripting/GameProfileUI.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Tavrin::Core {

namespace {

// Add and Remove each build their callback here, so both name the same object and method and the
// removal can find its match.
eng::Callback<std::int32_t> Listener(GameProfileUI* ui) {
    return {ui, &GameProfileUI::UpdateUI};
}

/// One "{0:pattern}" item: Dn or a run of 0s and #s pads to that many digits; anything else writes the bare number.
std::string FormatItem(std::string_view pattern, std::int32_t value) {
    std::size_t digits = 0;
    // "D3" turns 7 into 007; a "D" without a number reads as 0 and falls back to one digit.
    if (!pattern.empty() && (pattern.front() == 'D' || pattern.front() == 'd'))
        digits = static_cast<std::size_t>(std::atoi(std::string(pattern.substr(1)).c_str()));
    else
        for (char c : pattern)
            if (c == '0') ++digits;
    // Widened first because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t wide = value;
    // The sign is added after padding, so it takes no digit's place: -7 with "00" becomes -07.
    const std::string number = fmt::format("{:0{}}", wide < 0 ? -wide : wide, digits == 0 ? 1 : digits);
    return wide < 0 ? "-" + number : number;
}

} // namespace

std::string GameProfileUI::FormatNumber(std::string_view format, std::int32_t value) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before items, so "{{0}}" comes out as {0} and is not filled
        // in.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t end = format.find('}', i);
            if (end != std::string_view::npos) {
                const std::string_view item = format.substr(i + 1, end - i - 1);
                const std::size_t colon = item.find(':');
                // Without a colon, substr takes the whole item. "Slot {0:00}" with 7 gives "Slot
                // 07"; another index such as "{1}", or an unclosed brace, is copied as it stands.
                if (item.substr(0, colon) == "0") {
                    out += FormatItem(colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1),
                                      value);
                    i = end;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

void GameProfileUI::Show(eng::Text& widget, std::string text) {
    // An unchanged text returns early, so uiTextChanged is raised only for real changes.
    if (widget.text == text) return;
    widget.text = std::move(text);
    GetWorld().Events().uiTextChanged.Invoke(widget, widget.text);
}

void GameProfileUI::UpdateUI(std::int32_t updateProfile) {
    const float value = profile.GetValue(&Object());
    // Halves go to the even neighbour, as the default rounding mode does; beyond the range, its nearest end.
    const float rounded = std::nearbyint(value);
    // NaN must be caught first, since it fails both range tests and would reach the cast. The
    // upper bound is 2 to the 31st, which a float holds exactly, so the cast sees only values that
    // fit.
    const std::int32_t p = !(rounded == rounded)       ? 0
                           : rounded >= 2147483648.0f  ? 2147483647
                           : rounded <= -2147483648.0f ? -2147483647 - 1
                                                       : static_cast<std::int32_t>(rounded);
    if (updateProfile != -1 && updateProfile != p) return;
    if (eng::Text* text = textProfile.Get()) Show(*text, FormatNumber(formatProfile, p));
    SaveLoadManager* manager = SaveLoadManager::Instance();
    const SavesData::Profile* entry = manager != nullptr ? manager->GetProfileInfo(p) : nullptr;
    // A profile without saved info keeps whatever date the widget already shows; so does a date
    // that cannot be parsed.
    if (entry == nullptr) return;
    if (eng::Text* text = textDate.Get())
        if (const std::optional<eng::DateTime> date = eng::DateTime::Parse(entry->date))
            Show(*text, date->Format(formatDate));
}

void GameProfileUI::OnFirstFrame() {
    // Shown once even without a manager, because -1 passes the profile filter.
    UpdateUI(-1);
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) {
        manager->onSave.Add(Listener(this));
        subscribed_ = true;
    }
}

void GameProfileUI::OnDestroyed() {
    // While the manager is exiting, nothing is removed and the instance is not asked for.
    if (!subscribed_ || SaveLoadManager::IS_EXITING) return;
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) manager->onSave.Remove(Listener(this));
    subscribed_ = false;
}

} // namespace Tavrin::Core
