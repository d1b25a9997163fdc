#pragma once

#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Component;
class SceneObject;
struct TypeInfo;
class FieldVisitor;

/// Names of an enumeration's values, registered once per enum type.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;
    /// The value of that name, or false.
    bool Parse(std::string_view text, std::int64_t& out) const;
    /// The name of that value, or empty.
    std::string_view NameOf(std::int64_t value) const;
};

/// Specialise to register an enum: `template <> const EnumInfo& EnumOf<Mode>() { static EnumInfo e{...}; return e; }`.
template <class E> const EnumInfo& EnumOf();

/// A field that refers to a scene object (target null) or a component of a type (is-a).
class RefSlot {
public:
    virtual ~RefSlot() = default;
    /// Null for a scene-object reference.
    virtual const TypeInfo* Target() const = 0;
    /// Points the field at `object` (scene-object fields) or `component` (component fields); either may be null.
    virtual void Set(SceneObject* object, Component* component) = 0;
    virtual SceneObject* GetObject() const = 0;
    virtual Component* GetComponent() const = 0;
};

/// A template file a field names: the path (relative to the resource folder) and, once loaded, the
/// prototype object that lives in no scene.
struct TemplateRef {
    std::string path;
    std::shared_ptr<SceneObject> prototype;
    explicit operator bool() const { return prototype != nullptr; }
};

/// Base of every loadable asset (audio clips, databases...).
class Asset {
public:
    virtual ~Asset() = default;
    /// Resource path it was loaded from.
    std::string path;
};

/// A field naming an asset of type T by resource path.
template <class T> struct AssetRef {
    std::string path;
    std::shared_ptr<T> asset;
    explicit operator bool() const { return asset != nullptr; }
    T* operator->() const { return asset.get(); }
};

class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    /// Registered name of the asset type ("AudioClip").
    virtual std::string_view AssetType() const = 0;
    virtual std::string& Path() = 0;
    virtual void SetAsset(std::shared_ptr<Asset> asset) = 0;
    virtual bool HasAsset() const = 0;
};

class EnumSlot {
public:
    virtual ~EnumSlot() = default;
    virtual const EnumInfo& Info() const = 0;
    virtual std::int64_t Get() const = 0;
    virtual void Set(std::int64_t v) = 0;
};

class ArraySlot {
public:
    virtual ~ArraySlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    /// Visits element `i` as a field named `name`.
    virtual void VisitElement(std::size_t i, std::string_view name, FieldVisitor& v) = 0;
    /// Visits a default-made element (for schemas).
    virtual void VisitPrototype(std::string_view name, FieldVisitor& v) = 0;
};

class StructSlot {
public:
    virtual ~StructSlot() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

/// One visitor reads scene files, clones, writes debug views and builds the scene-file schema. Components
/// list their fields once in `template <class V> void Fields(V& v) { v("speed", speed); ... }`; the
/// call operator turns each field into one of the typed visits below.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T> void operator()(std::string_view name, T& value);

    virtual void Bool(std::string_view name, bool& v) = 0;
    virtual void Int(std::string_view name, std::int32_t& v) = 0;
    virtual void Float(std::string_view name, float& v) = 0;
    virtual void String(std::string_view name, std::string& v) = 0;
    virtual void Vec2(std::string_view name, Vector2& v) = 0;
    virtual void Vec3(std::string_view name, Vector3& v) = 0;
    virtual void Quat(std::string_view name, Quaternion& v) = 0;
    virtual void Col(std::string_view name, Color& v) = 0;
    virtual void Curve(std::string_view name, AnimationCurve& v) = 0;
    virtual void Enum(std::string_view name, EnumSlot& slot) = 0;
    virtual void Reference(std::string_view name, RefSlot& slot) = 0;
    virtual void Template(std::string_view name, TemplateRef& v) = 0;
    virtual void AssetField(std::string_view name, AssetSlot& slot) = 0;
    virtual void Array(std::string_view name, ArraySlot& slot) = 0;
    virtual void Struct(std::string_view name, StructSlot& slot) = 0;
    /// A bound event's bindings. Visitors that only look at plain values may leave it out.
    virtual void Bindings(std::string_view name, BoundEventBase& event) {
        (void)name;
        (void)event;
    }
};

template <class T> const TypeInfo& TypeOf();

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsAssetRef : std::false_type {};
template <class T> struct IsAssetRef<AssetRef<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <class T> class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>& r) : r_(r) {}
    const TypeInfo* Target() const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return nullptr;
        else
            return &TypeOf<T>();
    }
    void Set(SceneObject* object, Component* component) override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            (void)component;
            r_ = Ref<T>(object);
        } else {
            (void)object;
            r_ = Ref<T>(dynamic_cast<T*>(component));
        }
    }
    SceneObject* GetObject() const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return r_.Get();
        else
            return nullptr;
    }
    Component* GetComponent() const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return nullptr;
        else
            return r_.Get();
    }

private:
    Ref<T>& r_;
};

template <class E> class EnumSlotOf final : public EnumSlot {
public:
    explicit EnumSlotOf(E& e) : e_(e) {}
    const EnumInfo& Info() const override { return EnumOf<E>(); }
    std::int64_t Get() const override { return static_cast<std::int64_t>(e_); }
    void Set(std::int64_t v) override { e_ = static_cast<E>(v); }

private:
    E& e_;
};

template <class T> class AssetSlotOf final : public AssetSlot {
public:
    explicit AssetSlotOf(AssetRef<T>& a) : a_(a) {}
    std::string_view AssetType() const override { return T::ASSET_TYPE; }
    std::string& Path() override { return a_.path; }
    void SetAsset(std::shared_ptr<Asset> asset) override { a_.asset = std::dynamic_pointer_cast<T>(asset); }
    bool HasAsset() const override { return a_.asset != nullptr; }

private:
    AssetRef<T>& a_;
};

template <class T> class ArraySlotOf final : public ArraySlot {
public:
    explicit ArraySlotOf(std::vector<T>& v) : v_(v) {}
    std::size_t Size() const override { return v_.size(); }
    void Resize(std::size_t n) override { v_.resize(n); }
    void VisitElement(std::size_t i, std::string_view name, FieldVisitor& v) override { v(name, v_[i]); }
    void VisitPrototype(std::string_view name, FieldVisitor& v) override {
        T proto{};
        v(name, proto);
    }

private:
    std::vector<T>& v_;
};

template <class T> class StructSlotOf final : public StructSlot {
public:
    explicit StructSlotOf(T& t) : t_(t) {}
    void VisitFields(FieldVisitor& v) override { t_.Fields(v); }

private:
    T& t_;
};

} // namespace detail

template <class T> void FieldVisitor::operator()(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        Bool(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        detail::EnumSlotOf<T> slot(value);
        Enum(name, slot);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        Int(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        Vec2(name, value);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        Vec3(name, value);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        Quat(name, value);
    } else if constexpr (std::is_same_v<T, Color>) {
        Col(name, value);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        Curve(name, value);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        Template(name, value);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefSlotOf<std::remove_cv_t<std::remove_reference_t<decltype(*value.Get())>>> slot(value);
        Reference(name, slot);
    } else if constexpr (detail::IsAssetRef<T>::value) {
        detail::AssetSlotOf<std::remove_reference_t<decltype(*value.asset)>> slot(value);
        AssetField(name, slot);
    } else if constexpr (std::is_base_of_v<BoundEventBase, T>) {
        Bindings(name, static_cast<BoundEventBase&>(value));
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ArraySlotOf<typename T::value_type> slot(value);
        Array(name, slot);
    } else if constexpr (detail::HasFields<T>) {
        detail::StructSlotOf<T> slot(value);
        Struct(name, slot);
    } else {
        static_assert(sizeof(T) == 0, "field type has no visitor mapping");
    }
}

} // namespace eng
