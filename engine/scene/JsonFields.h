#pragma once

#include "engine/core/Fields.h"
#include "engine/scene/FieldRecord.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class SceneObject;
struct FieldRange;
struct TypeInfo;

/// `text` escaped as one JSON-pointer segment ("~" → "~0", "/" → "~1").
std::string JsonPointerSegment(std::string_view text);

/// A JSON number as a float; numbers beyond the float range become infinities (a plain conversion would be
/// undefined).
float JsonToFloat(const nlohmann::ordered_json& number);
/// Reads an array of exactly `count` numbers into `out`; false when `json` is not one.
bool ReadJsonNumbers(const nlohmann::ordered_json& json, std::size_t count, float* out);

enum class JsonIntRead { Ok, NotInteger, OutOfRange };
/// Reads an integral number (5 or 5.0) within [lo, hi].
JsonIntRead ReadJsonInt(const nlohmann::ordered_json& json, std::int64_t lo, std::int64_t hi, std::int64_t& out);

/// What JsonFieldReader asks of the file being read: ids, templates, assets, and where errors go.
class JsonReadContext {
public:
    virtual ~JsonReadContext() = default;
    /// Records an error at a JSON pointer of the file.
    virtual void Error(std::string pointer, std::string message) = 0;
    /// Resolves `{"ref": id}` for a field referring to `target` (null: a scene object); on failure sets
    /// `problem` and returns a null target.
    virtual RefTarget ResolveRef(std::string_view id, const TypeInfo* target, std::string& problem) = 0;
    /// Checks that `{"template": path}` names a valid template; returns what is wrong, or empty. May record
    /// errors of the template file itself.
    virtual std::string CheckTemplate(std::string_view path) = 0;
    /// Loads `{"asset": path}` of an asset type; on failure sets `problem` and returns null.
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view type, std::string_view path, std::string& problem) = 0;
    /// Resolves a binding's target `{"ref": id}` and the name of the operation it calls: the operation the
    /// target's type registers as bindable, and the target to record. On failure returns a null operation
    /// and sets `problem` (empty when the fault was reported already) and `operationFault` (whether the
    /// fault lies with the operation's name rather than the target).
    virtual RefTarget ResolveBinding(std::string_view id, std::string_view operation, const BindableOperation*& op,
                                     std::string& problem, bool& operationFault) {
        (void)id;
        (void)operation;
        op = nullptr;
        operationFault = false;
        problem = "bound events cannot be wired here";
        return {};
    }
};

/// Validates the JSON of one component against the fields its type visits, recording each value in visiting
/// order (the recording FieldReplay writes into a built component). Visits a default instance and never writes to it
/// (array elements are read through the slots' default-made prototypes), so one instance serves every component of a
/// type.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(JsonReadContext& context, std::vector<FieldValue>& out) : context_(context), out_(out) {}

    /// Reads the members of `json` (an object at `pointer`) as the fields of `type`, visiting `instance`.
    /// Members named in `reserved` belong to the caller; any other member that is no field is an error.
    void ReadComponent(const TypeInfo& type, Component& instance, const nlohmann::ordered_json& json,
                       const std::string& pointer, std::initializer_list<std::string_view> reserved);

    void Bool(std::string_view name, bool& v) override;
    void Int(std::string_view name, std::int32_t& v) override;
    void Float(std::string_view name, float& v) override;
    void String(std::string_view name, std::string& v) override;
    void Vec2(std::string_view name, Vector2& v) override;
    void Vec3(std::string_view name, Vector3& v) override;
    void Quat(std::string_view name, Quaternion& v) override;
    void Col(std::string_view name, Color& v) override;
    void Curve(std::string_view name, AnimationCurve& v) override;
    void Enum(std::string_view name, EnumSlot& slot) override;
    void Reference(std::string_view name, RefSlot& slot) override;
    void Template(std::string_view name, TemplateRef& v) override;
    void AssetField(std::string_view name, AssetSlot& slot) override;
    void Array(std::string_view name, ArraySlot& slot) override;
    void Struct(std::string_view name, StructSlot& slot) override;
    void Bindings(std::string_view name, BoundEventBase& event) override;

private:
    /// An object whose members are fields, or one array element read as the next field visited. Pointers are
    /// built only for errors: `path_` holds the pointer of the innermost frame's value.
    struct Frame {
        const nlohmann::ordered_json* json;
        bool element;
        std::size_t visitedBegin; // its names in visited_
    };
    void PushFrame(const nlohmann::ordered_json* json, bool element);
    void PopFrame();
    /// The JSON value for the field `name`, or null when the file leaves it out.
    const nlohmann::ordered_json* Take(std::string_view name);
    /// The range the type being read declares for the top-level field `name`, or null.
    const FieldRange* RangeOf(std::string_view name) const;
    /// The pointer of the field being read, with `suffix` appended.
    std::string FieldPointer(std::string_view suffix = {}) const;
    void Fail(std::string message);
    void Push(FieldValue v) { out_.push_back(std::move(v)); }
    void CheckMembers(std::initializer_list<std::string_view> reserved);
    /// Reads one binding at `pointer` into `out`; false (with the errors recorded) when it is not one.
    bool ReadBinding(const nlohmann::ordered_json& json, const std::string& pointer, BindingKind eventArgument,
                     BindingsValue::Item& out);

    JsonReadContext& context_;
    std::vector<FieldValue>& out_;
    const TypeInfo* type_ = nullptr; // of the component being read
    std::vector<Frame> frames_;
    std::string path_;
    std::string_view field_;           // name of the field being read; empty for an array element
    std::vector<std::string> visited_; // field names visited, per frame; kept for their capacity
    std::size_t visitedTop_ = 0;
};

/// Writes a component's fields as the members of a scene-file component, the shape JsonFieldReader reads.
/// References are written by `refToJson` (`{"ref": id}` or null), given the target's object and, for component
/// fields, the component; without it they are written as null.
class JsonFieldWriter final : public FieldVisitor {
public:
    using RefWriter = std::function<nlohmann::ordered_json(SceneObject* object, Component* component)>;

    explicit JsonFieldWriter(RefWriter refToJson = {});

    /// The members written so far.
    const nlohmann::ordered_json& Result() const { return stack_.front(); }

    void Bool(std::string_view name, bool& v) override;
    void Int(std::string_view name, std::int32_t& v) override;
    void Float(std::string_view name, float& v) override;
    void String(std::string_view name, std::string& v) override;
    void Vec2(std::string_view name, Vector2& v) override;
    void Vec3(std::string_view name, Vector3& v) override;
    void Quat(std::string_view name, Quaternion& v) override;
    void Col(std::string_view name, Color& v) override;
    void Curve(std::string_view name, AnimationCurve& v) override;
    void Enum(std::string_view name, EnumSlot& slot) override;
    void Reference(std::string_view name, RefSlot& slot) override;
    void Template(std::string_view name, TemplateRef& v) override;
    void AssetField(std::string_view name, AssetSlot& slot) override;
    void Array(std::string_view name, ArraySlot& slot) override;
    void Struct(std::string_view name, StructSlot& slot) override;
    void Bindings(std::string_view name, BoundEventBase& event) override;

    /// A float as the JSON number with the shortest text that reads back to it; null when not finite.
    static nlohmann::ordered_json Number(float v);

private:
    void Put(std::string_view name, nlohmann::ordered_json value);

    RefWriter refToJson_;
    std::vector<nlohmann::ordered_json> stack_; // objects and arrays being filled, innermost last
};

} // namespace eng
