/*
 * Holds the part of settings loading that does not depend on the database type: deriving a file
 * name, filling fields from JSON and fetching the asset through the current World's
 * ResourceLoader. LoadAsset registers a type's loader on first use, and that loader hands its
 * parsed JSON to ReadFields.
 */
#include "framework/core/IDatabase.h"

#include "engine/scene/RecordFields.h"

#include <vector>

namespace Tavrin::Core {

std::string IDatabase::GetAssetFilename(std::string_view typeName, bool withExtension) {
    // In "Tavrin.Core.DatabaseGeneral" the last dot is at index 11, so the name starts at 12; a
    // name without dots is kept whole.
    const std::size_t dot = typeName.rfind('.');
    std::string name(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
    return withExtension ? name + ".asset" : name;
}

bool IDatabase::ReadFields(IDatabase& database, const nlohmann::ordered_json& json, const std::string& file,
                           eng::ResourceLoader& resources, eng::World& world) {
    std::vector<std::string> errors;
    if (!json.is_object())
        errors.push_back(file + ": expected an object of fields");
    else
        errors = eng::ReadRecordFields(
            json, file, "a database", [&database](eng::FieldVisitor& v) { database.VisitFields(v); }, &resources,
            &world);
    for (const std::string& e : errors)
        world.GetLog().Error(e);
    return errors.empty();
}

std::shared_ptr<eng::Asset> IDatabase::LoadAsset(std::string_view type, const std::string& path,
                                                 eng::ResourceLoader::AssetLoader loader) {
    eng::World* world = eng::World::Current();
    eng::ResourceLoader* resources = world != nullptr ? world->GetService<eng::ResourceLoader>() : nullptr;
    if (resources == nullptr) return nullptr;
    // Must come before LoadAsset, which needs a loader for the type.
    if (!resources->HasAssetLoader(type)) resources->RegisterAssetLoader(std::string(type), std::move(loader));
    return resources->LoadAsset(type, path);
}

} // namespace Tavrin::Core
