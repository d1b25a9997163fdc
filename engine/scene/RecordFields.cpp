/*
 * Reads a JSON object into a plain record in two passes over the same fields. First a
 * JsonFieldReader checks the members and collects their values while problems gather in a
 * RecordContext; then, if there were none, a FieldReplay writes the values through the same visit
 * function. A Carrier and a local TypeInfo present the record as a component, which is what the
 * reader takes. The context also answers what the fields ask about references, templates and
 * assets.
 */
#include "engine/scene/RecordFields.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/FieldRecord.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

#include <memory>

namespace eng {

namespace {

/// The field reader reads components; this one stands in for the record.
class Carrier final : public Component {
public:
    explicit Carrier(const std::function<void(FieldVisitor&)>& fields) : visit(fields) {}
    // Held by reference, so the function must outlive the Carrier; here both last for the one
    // call.
    const std::function<void(FieldVisitor&)>& visit;
};

class RecordContext final : public JsonReadContext, public FieldReplayContext {
public:
    RecordContext(const std::string& file, std::string_view what, ResourceLoader* resources, World* world)
        : file_(file), what_(what), resources_(resources), world_(world) {}

    // Decides whether the replay runs: a single entry leaves the record untouched.
    std::vector<std::string> errors;

    void Error(std::string pointer, std::string message) override {
        errors.push_back(pointer.empty() ? fmt::format("{}: {}", file_, message)
                                         : fmt::format("{}: {}: {}", file_, pointer, message));
    }
    RefTarget ResolveRef(std::string_view, const TypeInfo*, std::string& problem) override {
        problem = fmt::format("{} cannot refer to scene objects", what_);
        return {};
    }
    std::string CheckTemplate(std::string_view path) override {
        if (!resources_) return fmt::format("{} cannot name templates", what_);
        std::vector<LoadError> found;
        // A template's own errors join the list too, so a record naming a broken template is not
        // written.
        const ResourceLoader::TemplateCheck check = resources_->CheckTemplate(path, found);
        for (const LoadError& e : found)
            errors.push_back(e.ToString());
        return check.file ? std::string() : check.problem;
    }
    std::shared_ptr<Asset> LoadAsset(std::string_view type, std::string_view path, std::string& problem) override {
        if (!resources_) {
            problem = fmt::format("{} cannot name assets", what_);
            return nullptr;
        }
        std::shared_ptr<Asset> asset = resources_->LoadAsset(type, path);
        if (!asset) problem = fmt::format("no {} asset at '{}'", type, path);
        return asset;
    }
    // ResolveRef gives out no targets, so there is nothing to look up here and both pointers
    // become null.
    void Resolve(const RefTarget&, SceneObject*& object, Component*& component) override {
        object = nullptr;
        component = nullptr;
    }
    std::shared_ptr<SceneObject> LoadTemplate(const std::string& path) override {
        return resources_ && world_ ? resources_->LoadTemplate(path, *world_) : nullptr;
    }

private:
    // This reference and the view below it borrow the caller's arguments, so a context must not
    // outlive the call it serves.
    const std::string& file_;
    std::string_view what_;
    ResourceLoader* resources_;
    World* world_;
};

} // namespace

std::vector<std::string> ReadRecordFields(const nlohmann::ordered_json& json, const std::string& file,
                                          std::string_view what, const std::function<void(FieldVisitor&)>& visit,
                                          ResourceLoader* resources, World* world) {
    RecordContext context(file, what, resources, world);
    TypeInfo type;
    type.name = std::string(what);
    type.fullName = type.name;
    // The cast holds because this TypeInfo is only used with the Carrier below.
    type.visitFields = [](Component& c, FieldVisitor& v) { static_cast<Carrier&>(c).visit(v); };
    Carrier record(visit);
    std::vector<FieldValue> values;
    // The reader only looks at what it visits; the replay writes the values once the whole file has read.
    JsonFieldReader reader(context, values);
    reader.ReadComponent(type, record, json, "", {});
    if (context.errors.empty()) {
        FieldReplay replay(values.data(), values.size(), context);
        type.visitFields(record, replay);
    }
    // A member of a local object is not moved implicitly on return; without the move the list
    // would be copied.
    return std::move(context.errors);
}

} // namespace eng
