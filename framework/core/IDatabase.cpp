#include "framework/core/IDatabase.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFields.h"

#include <vector>

namespace Tavrin::Core {

namespace {

/// Lets the scene files' field reader, which reads components, read a database: it stands in for one.
class Carrier final : public eng::Component {
public:
    explicit Carrier(IDatabase& target) : database(target) {}
    IDatabase& database;
};

const eng::TypeInfo& CarrierType() {
    static const eng::TypeInfo type = [] {
        eng::TypeInfo t;
        t.name = "IDatabase";
        t.fullName = "Tavrin.Core.IDatabase";
        t.visitFields = [](eng::Component& c, eng::FieldVisitor& v) {
            static_cast<Carrier&>(c).database.VisitFields(v);
        };
        return t;
    }();
    return type;
}

class ReadContext final : public eng::JsonReadContext, public eng::FieldReplayContext {
public:
    ReadContext(std::string file, eng::ResourceLoader& resources, eng::World& world)
        : file_(std::move(file)), resources_(resources), world_(world) {}

    std::vector<std::string> errors;

    void Error(std::string pointer, std::string message) override {
        errors.push_back(pointer.empty() ? file_ + ": " + message : file_ + ": " + pointer + ": " + message);
    }
    eng::RefTarget ResolveRef(std::string_view, const eng::TypeInfo*, std::string& problem) override {
        problem = "a database cannot refer to scene objects";
        return {};
    }
    std::string CheckTemplate(std::string_view path) override {
        std::vector<eng::LoadError> found;
        const eng::ResourceLoader::TemplateCheck check = resources_.CheckTemplate(path, found);
        for (const eng::LoadError& e : found)
            errors.push_back(e.ToString());
        return check.file ? std::string() : check.problem;
    }
    std::shared_ptr<eng::Asset> LoadAsset(std::string_view type, std::string_view path, std::string& problem) override {
        std::shared_ptr<eng::Asset> asset = resources_.LoadAsset(type, path);
        if (!asset) problem = "no " + std::string(type) + " asset at '" + std::string(path) + "'";
        return asset;
    }
    void Resolve(const eng::RefTarget&, eng::SceneObject*& object, eng::Component*& component) override {
        object = nullptr;
        component = nullptr;
    }
    std::shared_ptr<eng::SceneObject> LoadTemplate(const std::string& path) override {
        return resources_.LoadTemplate(path, world_);
    }

private:
    std::string file_;
    eng::ResourceLoader& resources_;
    eng::World& world_;
};

} // namespace

std::string IDatabase::GetAssetFilename(std::string_view typeName, bool withExtension) {
    const std::size_t dot = typeName.rfind('.');
    std::string name(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
    return withExtension ? name + ".asset" : name;
}

bool IDatabase::ReadFields(IDatabase& database, const nlohmann::ordered_json& json, const std::string& file,
                           eng::ResourceLoader& resources, eng::World& world) {
    ReadContext context(file, resources, world);
    if (!json.is_object()) {
        context.Error("", "expected an object of fields");
    } else {
        std::vector<eng::FieldValue> values;
        // The reader only looks at the instance it visits; values are written by the applier afterwards.
        Carrier reading(database);
        eng::JsonFieldReader reader(context, values);
        reader.ReadComponent(CarrierType(), reading, json, "", {});
        if (context.errors.empty()) {
            eng::FieldReplay applier(values.data(), values.size(), context);
            Carrier writing(database);
            CarrierType().visitFields(writing, applier);
        }
    }
    for (const std::string& e : context.errors)
        world.GetLog().Error(e);
    return context.errors.empty();
}

std::shared_ptr<eng::Asset> IDatabase::LoadAsset(std::string_view type, const std::string& path,
                                                 eng::ResourceLoader::AssetLoader loader) {
    eng::World* world = eng::World::Current();
    eng::ResourceLoader* resources = world != nullptr ? world->GetService<eng::ResourceLoader>() : nullptr;
    if (resources == nullptr) return nullptr;
    if (!resources->HasAssetLoader(type)) resources->RegisterAssetLoader(std::string(type), std::move(loader));
    return resources->LoadAsset(type, path);
}

} // namespace Tavrin::Core
