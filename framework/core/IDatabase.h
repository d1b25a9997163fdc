#pragma once

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tavrin::Core {

/// Base of the settings assets authored in the editor. Each database type T has `ASSET_TYPE` (its simple
/// name), copies, and lists its fields in `template <class V> void Fields(V&)`; it is loaded by type name
/// from content/res/Tavrin/Databases/<name>.json through the World's ResourceLoader.
class IDatabase : public eng::Asset {
public:
    static constexpr std::string_view DATABASE_RESOURCE_PATH = "Tavrin/Databases";

    /// Visits the database's fields (how its file is read).
    virtual void VisitFields(eng::FieldVisitor& v) = 0;

    /// The cached asset of T; when there is none, a new default T (never stored: each call makes another),
    /// or null with `onlyLoad`. A file with errors logs them, naming the file and place, and counts as none.
    template <class T> static std::shared_ptr<T> LoadDatabase(bool onlyLoad = false);
    /// A private copy of `LoadDatabase<T>()`, so run-time changes never reach the cached asset.
    template <class T> static std::shared_ptr<T> LoadDatabaseCopy();

    /// The last dot-separated piece of a type's name, plus ".asset" with `withExtension`.
    static std::string GetAssetFilename(std::string_view typeName, bool withExtension);
    template <class T> static std::string GetAssetFilename(bool withExtension) {
        return GetAssetFilename(T::ASSET_TYPE, withExtension);
    }

    /// Reads the members of `json` into `database`'s fields; errors go to the World's log, naming `file`.
    /// False (the database partly read) when the file had errors.
    static bool ReadFields(IDatabase& database, const nlohmann::ordered_json& json, const std::string& file,
                           eng::ResourceLoader& resources, eng::World& world);

private:
    /// The loader the ResourceLoader runs for asset type `type`: a fresh T read from its JSON file.
    template <class T> static std::shared_ptr<eng::Asset> LoadFromFile(eng::ResourceLoader& res, std::string_view path);
    static std::shared_ptr<eng::Asset> LoadAsset(std::string_view type, const std::string& path,
                                                 eng::ResourceLoader::AssetLoader loader);
};

template <class T>
std::shared_ptr<eng::Asset> IDatabase::LoadFromFile(eng::ResourceLoader& res, std::string_view path) {
    eng::World* world = eng::World::Current();
    if (world == nullptr) return nullptr;
    std::optional<nlohmann::ordered_json> json = res.LoadJson(path, world->GetLog());
    if (!json) return nullptr;
    auto database = std::make_shared<T>();
    database->path = std::string(path);
    const auto resolved = res.Resolve(path, ".json");
    const std::string file = resolved ? resolved->generic_string() : std::string(path);
    if (!ReadFields(*database, *json, file, res, *world)) return nullptr;
    return database;
}

template <class T> std::shared_ptr<T> IDatabase::LoadDatabase(bool onlyLoad) {
    static_assert(std::is_base_of_v<IDatabase, T>);
    const std::string path = std::string(DATABASE_RESOURCE_PATH) + "/" + GetAssetFilename<T>(false);
    std::shared_ptr<T> found = std::dynamic_pointer_cast<T>(LoadAsset(T::ASSET_TYPE, path, &LoadFromFile<T>));
    if (found || onlyLoad) return found;
    return std::make_shared<T>();
}

template <class T> std::shared_ptr<T> IDatabase::LoadDatabaseCopy() {
    std::shared_ptr<T> original = LoadDatabase<T>(false);
    return std::make_shared<T>(*original);
}

} // namespace Tavrin::Core
