/*
 * Reads the JSON behind animation assets and gives their errors one common form. ReadAnimFile
 * resolves the path, reads the file within a size limit and parses it, stopping at the first
 * failure with one message appended. Callers share one error list, which these functions add to
 * and do not clear.
 */
#include "engine/anim/AnimFiles.h"

#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

namespace eng {

std::optional<nlohmann::ordered_json> ReadAnimFile(ResourceLoader& resources, std::string_view path, std::string& file,
                                                   std::vector<std::string>& errors) {
    const std::optional<std::filesystem::path> resolved = resources.Resolve(path, ".json");
    // Set before anything can fail, so the caller has a name for the file on every return.
    file = resolved ? resolved->generic_string() : std::string(path);
    if (!resolved) {
        errors.push_back(AnimFileError(file, "", "not a resource path inside the content folder"));
        return std::nullopt;
    }
    std::string text;
    switch (ReadFileBounded(*resolved, text)) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Missing:
        // LoadLogged in AnimAssets.cpp recognises a missing file by the ending ": no such file"
        // and stays quiet about it. Changing this wording would make such files be logged there
        // too.
        errors.push_back(AnimFileError(file, "", "no such file"));
        return std::nullopt;
    case ReadStatus::TooLarge:
        errors.push_back(AnimFileError(file, "", fmt::format("larger than {} bytes", MAX_JSON_FILE_BYTES)));
        return std::nullopt;
    case ReadStatus::Unreadable:
        errors.push_back(AnimFileError(file, "", "cannot be read"));
        return std::nullopt;
    }
    std::string problem;
    std::optional<nlohmann::ordered_json> json = ParseBoundedJson(text, problem);
    if (!json) errors.push_back(AnimFileError(file, "", problem));
    return json;
}

std::string AnimFileError(const std::string& file, std::string_view pointer, std::string_view message) {
    return pointer.empty() ? fmt::format("{}: {}", file, message) : fmt::format("{}: {}: {}", file, pointer, message);
}

bool RequireMember(const nlohmann::ordered_json& json, std::string_view name, const std::string& file,
                   const std::string& pointer, std::vector<std::string>& errors) {
    // The object test comes first, so a value of another kind counts as lacking the member.
    if (json.is_object() && json.contains(std::string(name))) return true;
    errors.push_back(AnimFileError(file, pointer, fmt::format("missing '{}'", name)));
    return false;
}

} // namespace eng
