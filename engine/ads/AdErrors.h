#pragma once

#include "engine/core/Fields.h"

#include <cstdint>
#include <string_view>

namespace eng {

/// Why the ad service could not start. Names as the service reports them: "INTERNAL_ERROR", "AD_BLOCKER_DETECTED",
/// "INVALID_GAME_ID".
enum class AdInitError : std::int32_t { InternalError, AdBlockerDetected, InvalidGameId };

/// Why no ad was fetched for a placement: "NOT_STARTED", "NO_FILL", "UNKNOWN_PLACEMENT", "INTERNAL_ERROR",
/// "TIMEOUT".
enum class AdLoadError : std::int32_t { NotStarted, NoFill, UnknownPlacement, InternalError, Timeout };

/// Why an ad could not be presented: "NOT_STARTED", "NOT_READY" (nothing fetched for the placement),
/// "ALREADY_SHOWING", "UNKNOWN_PLACEMENT", "PLAYER_ERROR", "INTERNAL_ERROR".
enum class AdShowError : std::int32_t {
    NotStarted,
    NotReady,
    AlreadyShowing,
    UnknownPlacement,
    PlayerError,
    InternalError
};

/// How a presented ad ended: "WATCHED" (to its end) or "SKIPPED".
enum class AdEnding : std::int32_t { Watched, Skipped };

/// The value's name as above.
std::string_view AdName(AdInitError error);
std::string_view AdName(AdLoadError error);
std::string_view AdName(AdShowError error);
std::string_view AdName(AdEnding ending);

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::AdInitError>();
template <> const eng::EnumInfo& eng::EnumOf<eng::AdLoadError>();
template <> const eng::EnumInfo& eng::EnumOf<eng::AdShowError>();
template <> const eng::EnumInfo& eng::EnumOf<eng::AdEnding>();
