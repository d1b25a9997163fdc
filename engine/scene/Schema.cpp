/*
 * Builds the JSON Schema for scene files by asking component types which fields they have.
 * SceneSchema creates one short-lived instance per concrete component type and lets it visit a
 * SchemaBuilder, which turns each visited field into a schema by its kind and ignores its value.
 * The builder keeps a stack of frames for arrays and structs, and writes enum shapes into the same
 * definitions object that SceneSchema fills with the shared shapes. Entries refer to each other by
 * $ref, so an entry may be named before it has been added.
 */
#include "engine/scene/Schema.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace eng {

using Json = nlohmann::ordered_json;

namespace {

Json DefRef(const std::string& def) {
    return Json{{"$ref", "#/$defs/" + def}};
}

// Equal bounds fix the length; 3 and 4 let the fourth number be left out.
Json NumberArray(int minItems, int maxItems) {
    return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", minItems}, {"maxItems", maxItems}};
}

/// `null` or `{"KEY": "non-empty string"}`.
Json NamedLink(const char* key) {
    // In nlohmann's brace syntax a list that does not consist of name and value pairs becomes an
    // array, so {key} yields ["ref"] for the key "ref".
    Json link{{"type", "object"},
              {"properties", {{key, {{"type", "string"}, {"minLength", 1}}}}},
              {"required", {key}},
              {"additionalProperties", false}};
    return Json{{"oneOf", Json::array({Json{{"type", "null"}}, std::move(link)})}};
}

/// Builds the schema of each field a type visits; enums go to `defs`.
class SchemaBuilder final : public FieldVisitor {
public:
    /// `type`, when given, adds the ranges it declares for its own number and vector fields.
    explicit SchemaBuilder(Json& defs, const TypeInfo* type = nullptr) : defs_(defs), type_(type) {
        // The outermost frame stays for the builder's whole life, so Put and Properties have a
        // frame to work on before any array or struct is entered.
        frames_.push_back({Json::object(), false});
    }

    /// The properties gathered at the outermost level.
    Json& Properties() { return frames_.front().value; }

    void Bool(std::string_view name, bool&) override { Put(name, {{"type", "boolean"}}); }
    void Int(std::string_view name, std::int32_t&) override {
        Put(name, {{"type", "integer"},
                   {"minimum", std::numeric_limits<std::int32_t>::min()},
                   {"maximum", std::numeric_limits<std::int32_t>::max()}});
    }
    void Float(std::string_view name, float&) override { Put(name, Ranged(name, {{"type", "number"}})); }
    void String(std::string_view name, std::string&) override { Put(name, {{"type", "string"}}); }
    void Vec2(std::string_view name, Vector2&) override { Put(name, RangedVector(name, "vector2", 2)); }
    void Vec3(std::string_view name, Vector3&) override { Put(name, RangedVector(name, "vector3", 3)); }
    void Quat(std::string_view name, Quaternion&) override { Put(name, DefRef("rotation")); }
    void Col(std::string_view name, Color&) override { Put(name, DefRef("color")); }
    void Curve(std::string_view name, AnimationCurve&) override { Put(name, DefRef("curve")); }
    void Enum(std::string_view name, EnumSlot& slot) override {
        const EnumInfo& info = slot.Info();
        // An enum named "Canvas.RenderMode" becomes "enum.Canvas.RenderMode", listing
        // ScreenSpaceOverlay, ScreenSpaceCamera and WorldSpace. The schema accepts the names only,
        // not their numbers. A second field of the same enum finds the entry and just links to it.
        std::string def = "enum." + info.name;
        if (!defs_.contains(def)) {
            Json names = Json::array();
            for (auto& [n, v] : info.values)
                names.push_back(n);
            defs_[def] = Json{{"enum", std::move(names)}};
        }
        Put(name, DefRef(def));
    }
    void Reference(std::string_view name, RefSlot& slot) override {
        Json s = DefRef("ref");
        // Draft 2020-12 allows a description beside $ref. The target type is only told to the
        // reader here; the schema does not check it.
        s["description"] = slot.Target() ? "a reference to a " + slot.Target()->name : "a reference to an object";
        Put(name, std::move(s));
    }
    void Template(std::string_view name, TemplateRef&) override { Put(name, DefRef("template")); }
    void AssetField(std::string_view name, AssetSlot& slot) override {
        Json s = DefRef("asset");
        s["description"] = "an asset of type " + std::string(slot.AssetType());
        Put(name, std::move(s));
    }
    void Array(std::string_view name, ArraySlot& slot) override {
        Json items = Json::object();
        // At the nesting limit the element schema stays an empty object, which accepts any value.
        if (frames_.size() < MAX_NESTING) {
            // For an array of structs, the prototype visit pushes a struct frame above this one,
            // gathers the fields there, pops it, and then stores the finished struct schema here
            // as the element.
            frames_.push_back({Json::object(), true});
            slot.VisitPrototype(name, *this);
            // The value is taken out before pop_back destroys its frame, and the pop comes before
            // Put, which must write the array into the enclosing frame.
            items = std::move(frames_.back().value);
            frames_.pop_back();
        }
        Put(name, {{"type", "array"}, {"items", std::move(items)}});
    }
    void Bindings(std::string_view name, BoundEventBase& event) override {
        Put(name, {{"type", "array"},
                   {"items", DefRef("binding")},
                   {"description", "a bound event passing " + std::string(BindingKindName(event.ArgumentKind()))}});
    }
    void Struct(std::string_view name, StructSlot& slot) override {
        // A struct type that contains itself (through an array) would nest without end: cut it off.
        if (frames_.size() >= MAX_NESTING) return Put(name, {{"type", "object"}});
        frames_.push_back({Json::object(), false});
        slot.VisitFields(*this);
        Json props = std::move(frames_.back().value);
        frames_.pop_back();
        Put(name, {{"type", "object"}, {"properties", std::move(props)}, {"additionalProperties", false}});
    }

private:
    // The outermost frame counts too. An array of structs takes two frames, one for the element
    // and one for the struct's properties.
    static constexpr std::size_t MAX_NESTING = 16;
    struct Frame {
        Json value;   // properties, or the element schema
        bool element; // an array element: the next field visited is its schema
    };

    /// The range a component declares for its own field `name`, as the loader checks it; none elsewhere.
    const FieldRange* RangeOf(std::string_view name) const {
        // Ranges are looked up by field name alone, so a struct member that shares a name with a
        // component field would pick up that field's range if deeper frames were let through.
        if (!type_ || frames_.size() != 1 || frames_.back().element) return nullptr;
        return type_->FindRange(name);
    }
    Json Ranged(std::string_view name, Json number) const {
        if (const FieldRange* r = RangeOf(name)) {
            // An infinite bound means that side is open, and JSON has no number for it. A range
            // from 0 to infinity adds "minimum": 0 and no maximum.
            if (std::isfinite(r->min)) number["minimum"] = r->min;
            if (std::isfinite(r->max)) number["maximum"] = r->max;
        }
        return number;
    }
    Json RangedVector(std::string_view name, const char* def, int size) const {
        // The shared vector definition cannot carry one field's range, so a ranged vector gets its
        // own array schema. The range holds for each number: a minimum of 0 on a Vec3 means three
        // numbers, none below 0.
        if (!RangeOf(name)) return DefRef(def);
        return Json{
            {"type", "array"}, {"items", Ranged(name, {{"type", "number"}})}, {"minItems", size}, {"maxItems", size}};
    }

    void Put(std::string_view name, Json schema) {
        Frame& f = frames_.back();
        // An array has a single element schema, so the field name is ignored here and the schema
        // becomes the whole frame value.
        if (f.element)
            f.value = std::move(schema);
        else
            f.value[std::string(name)] = std::move(schema);
    }

    // Shared by the builders of all component types, so an enum used by several of them is defined
    // once. It must outlive the builder.
    Json& defs_;
    const TypeInfo* type_ = nullptr;
    std::vector<Frame> frames_;
};

/// One binding of a bound event: a target, the name of an operation it offers, and where its argument comes
/// from.
Json BindingSchema() {
    std::vector<std::string> names;
    auto add = [&names](const std::string& n) {
        // Several types may offer an operation of the same name, and the values of a schema enum
        // should be unique. The list is unsorted until the end, hence the linear search.
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& op : registry.ObjectOperations())
        add(op->name);
    for (const TypeInfo* t : registry.All())
        for (const auto& op : t->operations)
            add(op->name);
    // Sorting makes the output independent of the order in which types were registered.
    std::sort(names.begin(), names.end());
    Json target{{"type", "object"},
                {"properties", {{"ref", {{"type", "string"}, {"minLength", 1}}}}},
                {"required", {"ref"}},
                {"additionalProperties", false}};
    Json constant{{"type", "object"},
                  {"properties", {{"constant", {{"type", {"boolean", "number", "string"}}}}}},
                  {"required", {"constant"}},
                  {"additionalProperties", false}};
    Json argument{{"oneOf", Json::array({Json{{"const", "event"}}, std::move(constant)})}};
    // The operation names of all types form one list, so a name that one type offers also passes
    // for a target of another type. The argument may be left out, as only target and operation are
    // required.
    return Json{{"type", "object"},
                {"properties",
                 {{"target", std::move(target)}, {"operation", {{"enum", names}}}, {"argument", std::move(argument)}}},
                {"required", {"target", "operation"}},
                {"additionalProperties", false}};
}

// Only the id is required. Children point back to this same definition by $ref, so the schema sets
// no limit on how deep objects nest.
Json ObjectSchema() {
    Json str{{"type", "string"}};
    Json id{{"type", "string"}, {"minLength", 1}};
    Json props{{"id", id},
               {"name", str},
               {"tag", str},
               {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
               {"active", {{"type", "boolean"}}},
               {"position", DefRef("vector3")},
               {"rotation", DefRef("rotation")},
               {"scale", DefRef("vector3")},
               {"components", {{"type", "array"}, {"items", DefRef("component")}}},
               {"children", {{"type", "array"}, {"items", DefRef("object")}}},
               {"parent", id},
               // An instance of a template: its root, with these members set and the overrides merged.
               {"template", str},
               {"overrides", {{"type", "object"}, {"additionalProperties", {{"type", "object"}}}}}};
    return Json{
        {"type", "object"}, {"properties", std::move(props)}, {"required", {"id"}}, {"additionalProperties", false}};
}

} // namespace

Json SceneSchema() {
    Json defs = Json::object();
    defs["object"] = ObjectSchema();
    defs["vector2"] = NumberArray(2, 2);
    defs["vector3"] = NumberArray(3, 3);
    defs["rotation"] = NumberArray(3, 4);
    defs["color"] =
        Json{{"oneOf", Json::array({NumberArray(3, 4),
                                    Json{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}})}};
    defs["curve"] = Json{{"type", "object"},
                         {"properties", {{"keys", {{"type", "array"}, {"items", NumberArray(4, 4)}}}}},
                         {"required", {"keys"}},
                         {"additionalProperties", false}};
    defs["ref"] = NamedLink("ref");
    defs["template"] = NamedLink("template");
    defs["asset"] = NamedLink("asset");
    defs["binding"] = BindingSchema();

    Json choices = Json::array();
    std::vector<std::pair<std::string, Json>> types;
    for (const TypeInfo* t : TypeRegistry::Instance().All()) {
        // Types without a create function cannot be instantiated. Transform is left out of the
        // components because the object entry itself holds position, rotation and scale.
        if (!t->create || t == &TypeOf<Transform>()) continue;
        Json names = Json::array({t->name});
        // A type whose full name equals its short name is listed once, to keep the enum values
        // unique.
        if (t->fullName != t->name) names.push_back(t->fullName);
        Json props{{"type", {{"enum", std::move(names)}}}, {"id", {{"type", "string"}, {"minLength", 1}}}};
        if (t->IsA(TypeOf<Behavior>())) props["enabled"] = {{"type", "boolean"}};
        SchemaBuilder builder(defs, t);
        if (t->visitFields) {
            // Visiting fields needs a live object, though only the kinds of its fields are used.
            // It is released at the end of this block.
            std::shared_ptr<Component> instance = t->create();
            t->visitFields(*instance, builder);
        }
        // Visited fields are written last, so one called "type", "id" or "enabled" would replace
        // the entry made above.
        for (auto& [k, v] : builder.Properties().items())
            props[k] = v;
        // The full name keeps two types apart that share a short name in different namespaces.
        std::string def = "component." + t->fullName;
        choices.push_back(DefRef(def));
        // Held back until the "component" entry is in place: ordered_json keeps insertion order,
        // so the list of choices comes before the component definitions in the output.
        types.emplace_back(def, Json{{"type", "object"},
                                     {"properties", std::move(props)},
                                     {"required", {"type"}},
                                     {"additionalProperties", false}});
    }
    // With oneOf exactly one choice must match. Each choice requires "type" and accepts only its
    // own names there, which is what selects the component's schema.
    defs["component"] = Json{{"oneOf", std::move(choices)}};
    for (auto& [def, schema] : types)
        defs[def] = std::move(schema);

    return Json{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                {"title", "Scene or template file"},
                {"type", "object"},
                {"properties", {{"objects", {{"type", "array"}, {"items", DefRef("object")}}}}},
                {"required", {"objects"}},
                {"additionalProperties", false},
                {"$defs", std::move(defs)}};
}

} // namespace eng
