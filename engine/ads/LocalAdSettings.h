#pragma once

#include "engine/ads/AdErrors.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log;
class ResourceLoader;

/// Whether one operation of the local ad service fails, and how.
template <class Error> struct AdFailureSetting {
    bool fail = false; ///< every call of the operation fails
    Error error{};
    std::string message = "the local ad service was told to fail";

    template <class V> void Fields(V& v) {
        v("fail", fail);
        v("error", error);
        v("message", message);
    }
};

/// How the local ad service behaves: settings data in content/res/ (RESOURCE_PATH), read with the scene files'
/// field reader, so an unknown field or a value of the wrong kind is an error naming the file and the JSON pointer.
struct LocalAdSettings {
    static constexpr std::string_view RESOURCE_PATH = "Ads/LocalAdService";

    /// Chance from 0 to 1 that a fetch finds an ad (else it fails with NO_FILL); drawn from the World's random
    /// numbers only when strictly between 0 and 1.
    float fillRate = 1.0f;
    /// Real seconds before a start or a fetch is answered; 0 answers in the next frame.
    float answerSeconds = 0.0f;
    /// Real seconds an ad runs when nobody skips it.
    float adSeconds = 5.0f;
    /// Real seconds into an ad before its skip control appears.
    float skipAfterSeconds = 3.0f;
    /// The player skips as soon as the skip control appears (what a headless run stands in for a press with).
    bool playerSkips = false;
    /// The placements the account knows; any other fails with UNKNOWN_PLACEMENT. Empty: every placement.
    std::vector<std::string> placements;
    AdFailureSetting<AdInitError> start;
    AdFailureSetting<AdLoadError> fetch;
    AdFailureSetting<AdShowError> present;

    template <class V> void Fields(V& v) {
        v("fillRate", fillRate);
        v("answerSeconds", answerSeconds);
        v("adSeconds", adSeconds);
        v("skipAfterSeconds", skipAfterSeconds);
        v("playerSkips", playerSkips);
        v("placements", placements);
        v("start", start);
        v("fetch", fetch);
        v("present", present);
    }
};

/// Reads the members of `json` as settings; `file` names it in errors ("FILE: /pointer: message"), each logged as
/// an error in `log`. None when there was any error.
[[nodiscard]] std::optional<LocalAdSettings> ParseLocalAdSettings(const nlohmann::ordered_json& json,
                                                                  const std::string& file, Log& log);
/// Reads the resource `<resourcePath>.json`; a missing or malformed file is an error naming it.
[[nodiscard]] std::optional<LocalAdSettings> ReadLocalAdSettings(const ResourceLoader& resources,
                                                                 std::string_view resourcePath, Log& log);

} // namespace eng
