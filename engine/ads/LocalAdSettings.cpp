#include "engine/ads/LocalAdSettings.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/FieldRecord.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

#include <filesystem>

namespace eng {

namespace {

/// The field reader reads components; this one stands in for the settings.
class Carrier final : public Component {
public:
    explicit Carrier(LocalAdSettings& target) : settings(target) {}
    LocalAdSettings& settings;
};

const TypeInfo& CarrierType() {
    static const TypeInfo type = [] {
        TypeInfo t;
        t.name = "LocalAdSettings";
        t.fullName = "LocalAdSettings";
        t.visitFields = [](Component& c, FieldVisitor& v) { static_cast<Carrier&>(c).settings.Fields(v); };
        return t;
    }();
    return type;
}

class ReadContext final : public JsonReadContext, public FieldReplayContext {
public:
    explicit ReadContext(const std::string& file) : file_(file) {}

    std::vector<std::string> errors;

    void Error(std::string pointer, std::string message) override {
        errors.push_back(pointer.empty() ? fmt::format("{}: {}", file_, message)
                                         : fmt::format("{}: {}: {}", file_, pointer, message));
    }
    RefTarget ResolveRef(std::string_view, const TypeInfo*, std::string& problem) override {
        problem = "settings cannot refer to scene objects";
        return {};
    }
    std::string CheckTemplate(std::string_view) override { return "settings cannot name templates"; }
    std::shared_ptr<Asset> LoadAsset(std::string_view, std::string_view, std::string& problem) override {
        problem = "settings cannot name assets";
        return nullptr;
    }
    void Resolve(const RefTarget&, SceneObject*& object, Component*& component) override {
        object = nullptr;
        component = nullptr;
    }
    std::shared_ptr<SceneObject> LoadTemplate(const std::string&) override { return nullptr; }

private:
    const std::string& file_;
};

/// Ranges the field reader cannot know; written so that NaN fails them.
void CheckRanges(const LocalAdSettings& s, ReadContext& context) {
    if (!(s.fillRate >= 0.0f && s.fillRate <= 1.0f)) context.Error("/fillRate", "expected a number from 0 to 1");
    const std::pair<const char*, float> seconds[] = {
        {"/answerSeconds", s.answerSeconds}, {"/adSeconds", s.adSeconds}, {"/skipAfterSeconds", s.skipAfterSeconds}};
    for (const auto& [pointer, value] : seconds)
        if (!(value >= 0.0f && value < 1e6f)) context.Error(pointer, "expected seconds from 0 to 1000000");
}

} // namespace

std::optional<LocalAdSettings> ParseLocalAdSettings(const nlohmann::ordered_json& json, const std::string& file,
                                                    Log& log) {
    ReadContext context(file);
    LocalAdSettings settings;
    if (!json.is_object()) {
        context.Error("", "expected an object of settings");
    } else {
        std::vector<FieldValue> values;
        // The reader only looks at what it visits; the applier writes the values afterwards.
        LocalAdSettings defaults;
        Carrier reading(defaults);
        JsonFieldReader reader(context, values);
        reader.ReadComponent(CarrierType(), reading, json, "", {});
        if (context.errors.empty()) {
            FieldReplay applier(values.data(), values.size(), context);
            Carrier writing(settings);
            CarrierType().visitFields(writing, applier);
            CheckRanges(settings, context);
        }
    }
    for (const std::string& e : context.errors)
        log.Error(e);
    if (!context.errors.empty()) return std::nullopt;
    return settings;
}

std::optional<LocalAdSettings> ReadLocalAdSettings(const ResourceLoader& resources, std::string_view resourcePath,
                                                   Log& log) {
    const auto resolved = resources.Resolve(resourcePath, ".json");
    const std::string file = resolved ? resolved->generic_string() : std::string(resourcePath) + ".json";
    std::optional<nlohmann::ordered_json> json = resources.LoadJson(resourcePath, log);
    if (!json) {
        // The loader reports a refused path and a malformed file; a missing one is left to name.
        if (resolved && !std::filesystem::exists(*resolved)) log.Error("{}: no such settings file", file);
        return std::nullopt;
    }
    return ParseLocalAdSettings(*json, file, log);
}

} // namespace eng
