/*
 * Gives the ad enums their reported names. Each EnumOf specialization holds a table from name to
 * number, and each AdName overload casts its value to that number and looks the name up. The
 * numbers repeat the declaration order in AdErrors.h, so adding or moving an enumerator means
 * changing its table too.
 */
#include "engine/ads/AdErrors.h"

template <> const eng::EnumInfo& eng::EnumOf<eng::AdInitError>() {
    static const EnumInfo info{"AdInitError",
                               {{"INTERNAL_ERROR", 0}, {"AD_BLOCKER_DETECTED", 1}, {"INVALID_GAME_ID", 2}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<eng::AdLoadError>() {
    // INTERNAL_ERROR is 3 here but 0 for AdInitError and 5 for AdShowError, so a number means
    // nothing without its enum type.
    static const EnumInfo info{
        "AdLoadError",
        {{"NOT_STARTED", 0}, {"NO_FILL", 1}, {"UNKNOWN_PLACEMENT", 2}, {"INTERNAL_ERROR", 3}, {"TIMEOUT", 4}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<eng::AdShowError>() {
    static const EnumInfo info{"AdShowError",
                               {{"NOT_STARTED", 0},
                                {"NOT_READY", 1},
                                {"ALREADY_SHOWING", 2},
                                {"UNKNOWN_PLACEMENT", 3},
                                {"PLAYER_ERROR", 4},
                                {"INTERNAL_ERROR", 5}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<eng::AdEnding>() {
    static const EnumInfo info{"AdEnding", {{"WATCHED", 0}, {"SKIPPED", 1}}};
    return info;
}

namespace eng {

std::string_view AdName(AdInitError error) {
    return EnumOf<AdInitError>().NameOf(static_cast<std::int64_t>(error));
}

// AdLoadError::Timeout, for example, casts to 4 and gives "TIMEOUT".
std::string_view AdName(AdLoadError error) {
    return EnumOf<AdLoadError>().NameOf(static_cast<std::int64_t>(error));
}

std::string_view AdName(AdShowError error) {
    return EnumOf<AdShowError>().NameOf(static_cast<std::int64_t>(error));
}

std::string_view AdName(AdEnding ending) {
    return EnumOf<AdEnding>().NameOf(static_cast<std::int64_t>(ending));
}

} // namespace eng
