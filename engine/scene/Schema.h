#pragma once

#include <nlohmann/json.hpp>

namespace eng {

/// A JSON Schema (draft 2020-12) of scene and template files, generated from the TypeRegistry: the object
/// shape, one `$defs` entry "component.FULLNAME" per registered concrete component type with its fields'
/// kinds, one "enum.NAME" per enum a field uses, and the shapes of references, templates and assets.
nlohmann::ordered_json SceneSchema();

} // namespace eng
