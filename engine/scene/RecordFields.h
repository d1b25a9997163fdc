#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FieldVisitor;
class ResourceLoader;
class World;

/// Reads the members of `json` (an object) into a plain record (settings, a database) through the scene files' field
/// reader, so a record's file is checked as a component's is: an unknown member or a wrong kind is an error "FILE:
/// /pointer: message". `visit` visits the record's fields (its Fields member). Nothing is written unless the whole file
/// reads. A record names no scene objects; with `resources` and `world` it may name templates and assets, without them
/// those are refused too. `what` names the record in those refusals ("settings").
[[nodiscard]] std::vector<std::string> ReadRecordFields(const nlohmann::ordered_json& json, const std::string& file,
                                                        std::string_view what,
                                                        const std::function<void(FieldVisitor&)>& visit,
                                                        ResourceLoader* resources = nullptr, World* world = nullptr);

} // namespace eng
