#pragma once

#include "engine/core/Fields.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Component;
class SceneObject;

// One recording of field values, in the order a component's Fields member visits them. A scene file is read
// into one (JsonFieldReader), a live component is captured into one (FieldCapture), and FieldReplay writes
// either into a fresh component of the same type; a FieldReplayContext says what recorded references,
// templates and assets stand for.

/// A field the recording leaves at its default.
struct SkipField {};
/// A nested struct; its fields follow.
struct EnterStruct {};
/// An array by its length; its elements follow.
struct ArrayLength {
    std::size_t size = 0;
};
struct EnumValue {
    std::int64_t value = 0;
};
/// What a reference points at, by index into the recording's targets (a file's objects and components, or
/// those a capture met). `object` -1 is null; `component` -1 means the object itself, TRANSFORM its
/// Transform, else a component index.
struct RefTarget {
    static constexpr std::int32_t TRANSFORM = -2;
    std::int32_t object = -1;
    std::int32_t component = -1;
};
/// A template by resource path (empty for null), with its prototype when the recording has it already.
struct TemplateValue {
    std::string path;
    std::shared_ptr<SceneObject> prototype;
};
/// An asset by resource path (empty for null): the asset itself, or, when only `loaded` is known, one to find
/// again by its path.
struct AssetValue {
    std::string path;
    std::shared_ptr<Asset> asset;
    bool loaded = false;
};

/// A bound event's bindings in order; their targets are recorded like any reference's.
struct BindingsValue {
    struct Item {
        RefTarget target;
        const BindableOperation* operation = nullptr;
        Binding::Source source = Binding::Source::None;
        BindingValue constant;
    };
    std::vector<Item> items;
};

/// One recorded field value.
using FieldValue =
    std::variant<SkipField, bool, std::int32_t, float, std::string, Vector2, Vector3, Quaternion, Color, AnimationCurve,
                 EnumValue, RefTarget, TemplateValue, AssetValue, ArrayLength, EnterStruct, BindingsValue>;

/// Records every field of a live component in visiting order; references go through `objects` and
/// `components`, the targets met.
class FieldCapture final : public FieldVisitor {
public:
    std::vector<FieldValue> values;
    /// Targets of the recorded references, by the indices their RefTargets hold.
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;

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
    RefTarget Target(SceneObject* object, Component* component);
};

/// What FieldReplay asks of whoever made the recording.
class FieldReplayContext {
public:
    virtual ~FieldReplayContext() = default;
    /// The object and component a recorded reference stands for; either may come back null.
    virtual void Resolve(const RefTarget& target, SceneObject*& object, Component*& component) = 0;
    /// The prototype of a template recorded by path only, or null.
    virtual std::shared_ptr<SceneObject> LoadTemplate(const std::string& path) = 0;
    /// A loaded asset recorded by path only, found again; null when it cannot be.
    virtual std::shared_ptr<Asset> FindAsset(std::string_view type, const std::string& path) {
        (void)type;
        (void)path;
        return nullptr;
    }
};

/// The context of a recording that holds no references, templates or assets (a plain struct's fields).
class PlainReplayContext final : public FieldReplayContext {
public:
    void Resolve(const RefTarget&, SceneObject*& object, Component*& component) override {
        object = nullptr;
        component = nullptr;
    }
    std::shared_ptr<SceneObject> LoadTemplate(const std::string&) override { return nullptr; }
};

/// Writes a recording into a fresh component of the type it was made from, in the same order. Stops writing at
/// the first value whose kind does not match the field visited (a Fields member that lists different fields
/// for different states); skipped fields keep their defaults.
class FieldReplay final : public FieldVisitor {
public:
    /// `values` and `context` must outlive the replay.
    FieldReplay(const FieldValue* values, std::size_t count, FieldReplayContext& context)
        : values_(values), count_(count), context_(context) {}

    /// False once a value did not match its field; the fields after it were left as they were.
    bool Matched() const { return matched_; }
    /// The first field that did not match, for the warning.
    const std::string& MismatchedField() const { return mismatch_; }
    /// Paths of loaded assets that could not be found again; the component names them but holds none.
    const std::vector<std::string>& UnresolvedAssets() const { return unresolved_; }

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
    /// The next value when it holds a T; null for a skipped field or (after flagging) a mismatch.
    template <class T> const T* Next(std::string_view name);

    const FieldValue* values_;
    std::size_t count_;
    std::size_t next_ = 0;
    FieldReplayContext& context_;
    bool matched_ = true;
    std::string mismatch_;
    std::vector<std::string> unresolved_;
};

} // namespace eng
