/*
 * Turns a JSON resource into LocalAdSettings in three steps: load the file, read its fields, then
 * check number ranges. Each step runs only when the one before it succeeded, and any error means
 * no settings at all rather than partly read ones.
 */
#include "engine/ads/LocalAdSettings.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/RecordFields.h"
#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

#include <filesystem>

namespace eng {

namespace {

/// Ranges the field reader cannot know; written so that NaN fails them.
void CheckRanges(const LocalAdSettings& s, const std::string& file, std::vector<std::string>& errors) {
    if (!(s.fillRate >= 0.0f && s.fillRate <= 1.0f))
        errors.push_back(fmt::format("{}: /fillRate: expected a number from 0 to 1", file));
    // Zero is accepted for each of these; negative values, infinity and 1e6 itself are not.
    const std::pair<const char*, float> seconds[] = {
        {"/answerSeconds", s.answerSeconds}, {"/adSeconds", s.adSeconds}, {"/skipAfterSeconds", s.skipAfterSeconds}};
    for (const auto& [pointer, value] : seconds)
        if (!(value >= 0.0f && value < 1e6f))
            errors.push_back(fmt::format("{}: {}: expected seconds from 0 to 1000000", file, pointer));
}

} // namespace

std::optional<LocalAdSettings> ParseLocalAdSettings(const nlohmann::ordered_json& json, const std::string& file,
                                                    Log& log) {
    LocalAdSettings settings;
    std::vector<std::string> errors;
    if (!json.is_object()) {
        errors.push_back(fmt::format("{}: expected an object of settings", file));
    } else {
        errors = ReadRecordFields(json, file, "settings", [&settings](FieldVisitor& v) { settings.Fields(v); });
        // Ranges are checked only after a faultless read, so a field that failed to read is not
        // reported a second time for the value it was left with.
        if (errors.empty()) CheckRanges(settings, file, errors);
    }
    // Errors are gathered first and logged together, so one run shows all the faults found.
    for (const std::string& e : errors)
        log.Error(e);
    if (!errors.empty()) return std::nullopt;
    return settings;
}

std::optional<LocalAdSettings> ReadLocalAdSettings(const ResourceLoader& resources, std::string_view resourcePath,
                                                   Log& log) {
    const auto resolved = resources.Resolve(resourcePath, ".json");
    // Resolved here as well as in the loader so that errors can name the real file; a refused path
    // falls back to the resource path with .json added.
    const std::string file = resolved ? resolved->generic_string() : std::string(resourcePath) + ".json";
    std::optional<nlohmann::ordered_json> json = resources.LoadJson(resourcePath, log);
    if (!json) {
        // The loader reports a refused path and a malformed file; a missing one is left to name.
        if (resolved && !std::filesystem::exists(*resolved)) log.Error("{}: no such settings file", file);
        return std::nullopt;
    }
    return ParseLocalAdSettings(*json, file, log);
}

} // namespace eng
