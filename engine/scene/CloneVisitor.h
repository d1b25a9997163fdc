#pragma once

#include "engine/core/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Component;
class SceneObject;
struct TypeInfo;

/// Original → copy, for every object and component of a hierarchy being cloned. References into the
/// hierarchy are redirected through it; anything not in it keeps its target.
struct CloneMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

/// Finds a loaded asset again by its registered type name and resource path; null when it cannot.
using AssetResolver = std::function<std::shared_ptr<Asset>(std::string_view assetType, const std::string& path)>;

/// Copies every registered field of `from` into `to`, a fresh component of the same registered type, through
/// the one field recording (FieldCapture, then FieldReplay), pointing references that `map` knows at the
/// copies. An asset field gives out only its path, so a loaded asset is found again through `assets` (when
/// given). Logs a warning naming the object for a field list that did not match or an asset not found again.
void CopyFields(Component& from, Component& to, const TypeInfo& type, const CloneMap& map,
                const AssetResolver* assets = nullptr);

} // namespace eng
