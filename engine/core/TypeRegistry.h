#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SlabAllocator.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

/// What a scene file may give a number field of a type (each component, for a vector field): a finite number
/// from `min` to `max`. A file that gives anything else is refused with an error naming the file and field.
struct FieldRange {
    std::string field;
    float min;
    float max;

    /// Whether `v` is finite and within [min, max].
    bool Holds(float v) const { return std::isfinite(v) && v >= min && v <= max; }
    /// The rule in words, for the error ("must be a finite number, at least 0").
    std::string Describe() const;
};

/// Collects the ranges a type declares in `static void Ranges(eng::FieldRanges& r) { r.AtLeast("radius", 0); }`.
class FieldRanges {
public:
    explicit FieldRanges(std::vector<FieldRange>& into) : into_(into) {}
    /// Any finite number.
    FieldRanges& Finite(std::string_view field);
    /// A finite number of at least `min`.
    FieldRanges& AtLeast(std::string_view field, float min);
    /// A finite number from `min` to `max`.
    FieldRanges& Between(std::string_view field, float min, float max);

private:
    std::vector<FieldRange>& into_;
};

/// What the registry knows of a component type.
struct TypeInfo {
    /// Simple name, as scene files write it ("Actions").
    std::string name;
    /// With its namespace ("Tavrin.Core.Actions"); scene files may use it too.
    std::string fullName;
    /// The registered base type, for is-a lookups; null for Component itself.
    const TypeInfo* base = nullptr;
    /// Makes a new instance; null for abstract types.
    std::shared_ptr<Component> (*create)() = nullptr;
    /// Per-frame phases the type takes part in.
    std::uint8_t phases = 0;
    /// Whether a component is this type or derives from it.
    bool (*isInstance)(const Component&) = nullptr;
    /// Visits the instance's fields, its bases' first.
    void (*visitFields)(Component&, FieldVisitor&) = nullptr;
    /// Operations the type itself makes bindable (its bases' are found through FindOperation).
    std::vector<std::unique_ptr<BindableOperation>> operations;
    /// Ranges the type itself declares for its number fields (its bases' are found through FindRange).
    std::vector<FieldRange> ranges;

    bool IsA(const TypeInfo& other) const;
    /// The bindable operation of that name of this type or its nearest base that has one, or null.
    const BindableOperation* FindOperation(std::string_view operation) const;
    /// The range of the field of that name, declared by this type or its nearest base that declares one; null
    /// when the field takes any number.
    const FieldRange* FindRange(std::string_view field) const;
};

/// Every component type, registered once by name. Filled by each layer's registration function before a
/// scene is loaded; registering the same type again is a no-op, so tests may call those functions freely.
class TypeRegistry {
public:
    /// The process's registry.
    static TypeRegistry& Instance();

    /// Registers T under `name` in namespace `ns` ("Tavrin.Core"; empty for none), deriving from Base.
    template <class T, class Base = Component> const TypeInfo& Register(std::string_view name, std::string_view ns);

    /// A type by simple or full name, or null.
    const TypeInfo* Find(std::string_view name) const;
    /// All registered types in name order.
    std::vector<const TypeInfo*> All() const;
    /// Makes a component by type name; null when unknown or abstract.
    std::shared_ptr<Component> Create(std::string_view name) const;
    /// The registered type of a live component (its most derived registered type), or null.
    const TypeInfo* TypeOfInstance(const Component& c) const;

    /// Operations bindable on every scene object (SetActive).
    const std::vector<std::unique_ptr<BindableOperation>>& ObjectOperations() const { return objectOperations_; }
    /// The scene-object operation of that name, or null.
    const BindableOperation* FindObjectOperation(std::string_view name) const;

    /// Registered enums by name, for schemas.
    void AddEnum(const EnumInfo& info) { enums_[info.name] = &info; }
    const std::map<std::string, const EnumInfo*, std::less<>>& Enums() const { return enums_; }

private:
    TypeRegistry();
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    void AddTypeId(std::type_index id, const TypeInfo& info) { byTypeId_[id] = &info; }

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::string, const TypeInfo*, std::less<>> byFullName_;
    std::map<std::string, const EnumInfo*, std::less<>> enums_;
    std::unordered_map<std::type_index, const TypeInfo*> byTypeId_;
    std::vector<std::unique_ptr<BindableOperation>> objectOperations_;
};

namespace detail {
template <class T> const TypeInfo*& TypeSlot() {
    static const TypeInfo* info = nullptr;
    return info;
}
template <class T>
concept HasComponentFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};
/// Whether T lists fields of its own, rather than only inheriting its base's Fields member.
template <class T, class Base> constexpr bool DeclaresOwnFields() {
    if constexpr (!HasComponentFields<T>)
        return false;
    else if constexpr (!HasComponentFields<Base>)
        return true;
    else
        return !std::is_same_v<decltype(&T::template Fields<FieldVisitor>),
                               decltype(&Base::template Fields<FieldVisitor>)>;
}
template <class T>
concept HasOperations = requires(BindableOperations& ops) {
    T::Operations(ops);
};
/// Whether T lists bindable operations of its own, rather than only inheriting its base's list.
template <class T, class Base> bool DeclaresOwnOperations() {
    if constexpr (!HasOperations<T>)
        return false;
    else if constexpr (!HasOperations<Base>)
        return true;
    else
        return &T::Operations != &Base::Operations;
}
template <class T>
concept HasRanges = requires(FieldRanges& r) {
    T::Ranges(r);
};
/// Whether T declares ranges of its own, rather than only inheriting its base's.
template <class T, class Base> bool DeclaresOwnRanges() {
    if constexpr (!HasRanges<T>)
        return false;
    else if constexpr (!HasRanges<Base>)
        return true;
    else
        return &T::Ranges != &Base::Ranges;
}
} // namespace detail

/// The registered info of T; T must have been registered.
template <class T> const TypeInfo& TypeOf() {
    const TypeInfo* info = detail::TypeSlot<T>();
    if (!info) info = TypeRegistry::Instance().Find("Component"); // unregistered: behaves as a plain component
    return *info;
}

template <class T, class Base> const TypeInfo& TypeRegistry::Register(std::string_view name, std::string_view ns) {
    if (const TypeInfo* existing = detail::TypeSlot<T>()) return *existing;
    static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Component, Base>);
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(name);
    info->fullName = ns.empty() ? std::string(name) : std::string(ns) + "." + std::string(name);
    info->base = &TypeOf<Base>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::static_pointer_cast<Component>(std::allocate_shared<T>(SlabAllocator<T>())); };
    info->phases = detail::PhasesOf<T>();
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->visitFields = [](Component& c, FieldVisitor& v) {
        const TypeInfo* b = TypeOf<T>().base;
        if (b && b->visitFields && b != &TypeOf<T>()) b->visitFields(c, v);
        // Only fields T declares itself: a type without its own Fields member inherits the base's, which
        // the base's entry has visited already.
        if constexpr (detail::DeclaresOwnFields<T, Base>()) static_cast<T&>(c).Fields(v);
    };
    if constexpr (detail::HasOperations<T>) {
        if (detail::DeclaresOwnOperations<T, Base>()) {
            BindableOperations ops(info->operations, false);
            T::Operations(ops);
        }
    }
    if constexpr (detail::HasRanges<T>) {
        if (detail::DeclaresOwnRanges<T, Base>()) {
            FieldRanges ranges(info->ranges);
            T::Ranges(ranges);
        }
    }
    const TypeInfo& added = Add(std::move(info));
    detail::TypeSlot<T>() = &added;
    AddTypeId(typeid(T), added);
    return added;
}

} // namespace eng
