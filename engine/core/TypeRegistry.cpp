/*
 * Keeps one TypeInfo per registered component type and finds it by name, by live instance or along
 * the chain of base types. Add gives ownership to the simple-name map, while the other maps only
 * point at the same entries. The constructor enters Component by hand and then registers Behavior
 * and Transform on top of it. Searches that start at a type walk towards Component, so the nearest
 * declaration wins.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/NumberText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <limits>

namespace eng {

std::string FieldRange::Describe() const {
    constexpr float INF = std::numeric_limits<float>::infinity();
    // An infinite bound stands for no bound. The case with both open goes first; otherwise a field
    // declared with Finite would match the next test and be described by a lower bound of minus
    // infinity.
    if (min == -INF && max == INF) return "must be a finite number";
    if (max == INF) return "must be a finite number, at least " + FormatFloat(min);
    if (min == -INF) return "must be a finite number, at most " + FormatFloat(max);
    return "must be a finite number from " + FormatFloat(min) + " to " + FormatFloat(max);
}

FieldRanges& FieldRanges::Finite(std::string_view field) {
    return Between(field, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
}

FieldRanges& FieldRanges::AtLeast(std::string_view field, float min) {
    return Between(field, min, std::numeric_limits<float>::infinity());
}

FieldRanges& FieldRanges::Between(std::string_view field, float min, float max) {
    into_.push_back({std::string(field), min, max});
    return *this;
}

bool EnumInfo::Parse(std::string_view text, std::int64_t& out) const {
    // Names must match exactly, case included; on failure `out` keeps the caller's value.
    for (auto& [n, v] : values)
        if (n == text) {
            out = v;
            return true;
        }
    return false;
}

std::string_view EnumInfo::NameOf(std::int64_t value) const {
    for (auto& [n, v] : values)
        if (v == value) return n;
    return {};
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const BindableOperation* TypeInfo::FindOperation(std::string_view operation) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op->name == operation) return op.get();
    return nullptr;
}

const FieldRange* TypeInfo::FindRange(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldRange& r : t->ranges)
            if (r.field == field) return &r;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    auto root = std::make_unique<TypeInfo>();
    root->name = "Component";
    root->fullName = "Component";
    root->isInstance = [](const Component&) { return true; };
    // The slot must be filled before the Register calls below: they ask TypeOf for their base, and
    // an empty slot would make it call Instance again while the static registry is still being
    // constructed.
    detail::TypeSlot<Component>() = &Add(std::move(root));
    AddTypeId(typeid(Component), *detail::TypeSlot<Component>());
    Register<Behavior, Component>("Behavior", "");
    Register<Transform, Component>("Transform", "");
    BindableOperations behaviour(byName_.at("Behavior")->operations, false);
    behaviour("SetEnabled", &Behavior::SetEnabled);
    BindableOperations object(objectOperations_, true);
    object("SetActive", &SceneObject::SetActive);
}

const BindableOperation* TypeRegistry::FindObjectOperation(std::string_view name) const {
    for (const auto& op : objectOperations_)
        if (op->name == name) return op.get();
    return nullptr;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Taken before the move: the TypeInfo keeps its address when its unique_ptr changes hands, so
    // the reference stays valid.
    TypeInfo& ref = *info;
    byFullName_[ref.fullName] = &ref;
    byName_[ref.name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second.get();
    if (auto it = byFullName_.find(name); it != byFullName_.end()) return it->second;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_)
        out.push_back(t.get());
    return out;
}

std::shared_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* t = Find(name);
    return t && t->create ? t->create() : nullptr;
}

const TypeInfo* TypeRegistry::TypeOfInstance(const Component& c) const {
    if (auto it = byTypeId_.find(typeid(c)); it != byTypeId_.end()) return it->second;
    // An unregistered subclass: its most derived registered base.
    const TypeInfo* best = nullptr;
    // Name order says nothing about depth, so a match replaces the best one only if it derives
    // from it. For an unregistered subclass of Behavior, Behavior is met first and stays, because
    // Component, which also matches, is not a Behavior.
    for (auto& [n, t] : byName_)
        if (t->isInstance && t->isInstance(c) && (!best || t->IsA(*best))) best = t.get();
    return best;
}

} // namespace eng
