/*
 * Turns a JSON resource into a key-value store object and supplies the number and batch operations
 * a provider inherits. The loader reads the type name first, creates that provider, then lets it
 * read the remaining fields itself. Numbers are kept as text, so the float and integer calls are
 * built on the provider's own GetString and SetString, and Commit replays a batch through
 * SetString and DeleteKey.
 */
#include "framework/core/IDataProvider.h"

#include "framework/core/DataProviderDefault.h"

#include "engine/core/NumberText.h"
#include "engine/core/World.h"
#include "engine/scene/RecordFields.h"
#include "engine/scene/ResourceLoader.h"

#include <charconv>

namespace Tavrin::Core {

namespace {

/// The provider types a file may name.
std::shared_ptr<IDataProvider> MakeProvider(std::string_view type) {
    if (type == DataProviderDefault::TYPE_NAME) return std::make_shared<DataProviderDefault>();
    return nullptr;
}

std::shared_ptr<eng::Asset> LoadProviderFile(eng::ResourceLoader& resources, std::string_view path) {
    eng::World* world = eng::World::Current();
    if (world == nullptr) return nullptr;
    std::optional<nlohmann::ordered_json> json = resources.LoadJson(path, world->GetLog());
    if (!json) return nullptr;
    const auto resolved = resources.Resolve(path, ".json");
    const std::string file = resolved ? resolved->generic_string() : std::string(path);
    eng::Log& log = world->GetLog();
    if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string()) {
        log.Error("{}: /type: expected the provider type's name, e.g. \"{}\"", file, DataProviderDefault::TYPE_NAME);
        return nullptr;
    }
    const std::string type = (*json)["type"].get<std::string>();
    std::shared_ptr<IDataProvider> provider = MakeProvider(type);
    if (!provider) {
        log.Error("{}: /type: unknown provider type '{}' (known: {})", file, type, DataProviderDefault::TYPE_NAME);
        return nullptr;
    }
    // VisitFields does not list "type", so it is taken out before the rest is matched against the
    // provider's fields.
    json->erase("type");
    const std::vector<std::string> errors = eng::ReadRecordFields(
        *json, file, "a storage provider", [&provider](eng::FieldVisitor& v) { provider->VisitFields(v); });
    // Everything found wrong is logged before giving up, so one load shows all the mistakes in the
    // file.
    for (const std::string& e : errors)
        log.Error(e);
    if (!errors.empty()) return nullptr;
    provider->path = std::string(path);
    return provider;
}

} // namespace

float IDataProvider::GetFloat(std::string_view key, float defaultValue) {
    const std::optional<float> v = eng::ParseFloat(GetString(key));
    return v ? *v : defaultValue;
}

std::int32_t IDataProvider::GetInt(std::string_view key, std::int32_t defaultValue) {
    const std::string text = GetString(key);
    std::int32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number in range: "12" gives 12, while "12abc" stops early and
    // "99999999999" overflows, so both give the default, as does the empty text of a missing key.
    return text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ? defaultValue : v;
}

void IDataProvider::SetFloat(std::string_view key, float value) {
    SetString(key, eng::FormatFloat(value));
}

void IDataProvider::SetInt(std::string_view key, std::int32_t value) {
    SetString(key, eng::FormatInteger(value));
}

bool IDataProvider::Commit(const Batch& batch) {
    for (const Batch::Op& op : batch.Ops()) {
        // Presence decides, not content: an empty text is still written, and only an operation
        // without a value deletes.
        if (op.value)
            SetString(op.key, *op.value);
        else
            DeleteKey(op.key);
    }
    return true;
}

void IDataProvider::RegisterLoader(eng::ResourceLoader& resources) {
    if (!resources.HasAssetLoader(ASSET_TYPE))
        resources.RegisterAssetLoader(std::string(ASSET_TYPE), &LoadProviderFile);
}

} // namespace Tavrin::Core
