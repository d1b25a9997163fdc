#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourceLoader;

/// The JSON of an animation file `<content>/res/<path>.json` (a clip, a mask, a controller), named in errors by
/// `file`, which is set to the file's path as the loader resolved it (or to `path` when it cannot be resolved).
/// Missing, unreadable, too large or malformed files append "FILE: message" to `errors` and give none.
std::optional<nlohmann::ordered_json> ReadAnimFile(ResourceLoader& resources, std::string_view path, std::string& file,
                                                   std::vector<std::string>& errors);

/// "FILE: POINTER: message" (or "FILE: message" for an empty pointer), the form of every animation file error.
std::string AnimFileError(const std::string& file, std::string_view pointer, std::string_view message);

/// Whether `json` (an object) has the member `name`; when it has not, appends "FILE: POINTER: missing 'name'".
bool RequireMember(const nlohmann::ordered_json& json, std::string_view name, const std::string& file,
                   const std::string& pointer, std::vector<std::string>& errors);

} // namespace eng
