#pragma once

#include "engine/core/Fields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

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

/// A reference as read: its object (scene-object fields) or component (component fields).
struct ClonedRef {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};
/// An enumeration field's value.
struct ClonedEnum {
    std::int64_t value = 0;
};
/// An asset field's path, and whether the original held the asset.
struct ClonedAsset {
    std::string path;
    bool loaded = false;
};
/// An array's element count, recorded before its elements.
struct ClonedArraySize {
    std::size_t size = 0;
};
/// One recorded field value; a struct records nothing of its own, only its fields.
using ClonedValue = std::variant<bool, std::int32_t, float, std::string, Vector2, Vector3, Quaternion, Color,
                                 AnimationCurve, ClonedEnum, ClonedRef, TemplateRef, ClonedAsset, ClonedArraySize>;

/// Reads every field of a component in visiting order into `values`.
class FieldCapture final : public FieldVisitor {
public:
    /// The values read so far, in visiting order.
    std::vector<ClonedValue> values;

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
};

/// Finds a loaded asset again by its registered type name and resource path; null when it cannot.
using AssetResolver = std::function<std::shared_ptr<Asset>(std::string_view assetType, const std::string& path)>;

/// Writes values recorded by FieldCapture into a component of the same type, in the same order, pointing
/// references that `map` knows at the copies. Stops writing at the first value whose kind does not match
/// the field visited (a Fields member that lists different fields for different states).
class FieldReplay final : public FieldVisitor {
public:
    /// `values`, `map` and `assets` must outlive the replay. An asset slot only gives out its path, so a
    /// loaded asset is found again through `assets` (when given).
    FieldReplay(const std::vector<ClonedValue>& values, const CloneMap& map, const AssetResolver* assets = nullptr)
        : values_(values), map_(map), assets_(assets) {}

    /// False once a value did not match its field; the fields after it were left as they were.
    bool Matched() const { return matched_; }
    /// The first field that did not match, for the warning.
    const std::string& MismatchedField() const { return mismatch_; }
    /// Paths of loaded assets that could not be found again; the copy names them but holds none.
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

private:
    template <class T> const T* Next(std::string_view name);

    const std::vector<ClonedValue>& values_;
    const CloneMap& map_;
    const AssetResolver* assets_;
    std::size_t next_ = 0;
    bool matched_ = true;
    std::string mismatch_;
    std::vector<std::string> unresolved_;
};

/// Copies every registered field of `from` into `to`, a fresh component of the same registered type, and
/// logs a warning naming the object for a field list that did not match or an asset not found again.
void CopyFields(Component& from, Component& to, const TypeInfo& type, const CloneMap& map,
                const AssetResolver* assets = nullptr);

} // namespace eng
