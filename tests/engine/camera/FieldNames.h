/*
 * Collects the field names a registered type exposes, so that tests can compare them with an
 * expected list. Of creates a throwaway component, lets the type's registered function walk its
 * fields with this visitor, and returns the names gathered. The callbacks record names only and
 * leave the values untouched.
 */
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

/// The scene-file keys a registered type lists, in visiting order; a struct's keys follow its own as "key.sub".
class FieldNames final : public eng::FieldVisitor {
public:
    // An unregistered name, or a type that has no create function, gives an empty list instead of
    // an error.
    static std::vector<std::string> Of(std::string_view typeName) {
        const eng::TypeInfo* info = eng::TypeRegistry::Instance().Find(typeName);
        if (!info || !info->create) return {};
        std::shared_ptr<eng::Component> c = info->create();
        FieldNames names;
        info->visitFields(*c, names);
        return names.names_;
    }

    void Bool(std::string_view n, bool&) override { Add(n); }
    void Int(std::string_view n, std::int32_t&) override { Add(n); }
    void Float(std::string_view n, float&) override { Add(n); }
    void String(std::string_view n, std::string&) override { Add(n); }
    void Vec2(std::string_view n, eng::Vector2&) override { Add(n); }
    void Vec3(std::string_view n, eng::Vector3&) override { Add(n); }
    void Quat(std::string_view n, eng::Quaternion&) override { Add(n); }
    void Col(std::string_view n, eng::Color&) override { Add(n); }
    void Curve(std::string_view n, eng::AnimationCurve&) override { Add(n); }
    void Enum(std::string_view n, eng::EnumSlot&) override { Add(n); }
    void Reference(std::string_view n, eng::RefSlot&) override { Add(n); }
    void Template(std::string_view n, eng::TemplateRef&) override { Add(n); }
    void AssetField(std::string_view n, eng::AssetSlot&) override { Add(n); }
    void Array(std::string_view n, eng::ArraySlot&) override { Add(n); }
    void Struct(std::string_view n, eng::StructSlot& slot) override {
        Add(n);
        // The prefix is restored after the struct's fields, so nesting works to any depth: inside
        // "rect" the field "x" is stored as "rect.x", and the next sibling is stored plain again.
        const std::string outer = prefix_;
        prefix_ += std::string(n) + ".";
        slot.VisitFields(*this);
        prefix_ = outer;
    }

private:
    void Add(std::string_view n) { names_.push_back(prefix_ + std::string(n)); }

    std::vector<std::string> names_;
    std::string prefix_;
};

} // namespace test
