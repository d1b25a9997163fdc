/*
 * Turns a component's fields into a flat list of typed values and writes such a list back. Both
 * directions are visitors run over the same field listing, so a value meets its field by position
 * and kind, and names serve to report a mismatch. Arrays and structs put a marker first and their
 * contents follow in the same list. References are stored as indices into the capture's target
 * lists, which the replay's context turns back into objects and components.
 */
#include "engine/scene/FieldRecord.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {

// FieldCapture

void FieldCapture::Bool(std::string_view, bool& v) {
    values.emplace_back(v);
}
void FieldCapture::Int(std::string_view, std::int32_t& v) {
    values.emplace_back(v);
}
void FieldCapture::Float(std::string_view, float& v) {
    values.emplace_back(v);
}
void FieldCapture::String(std::string_view, std::string& v) {
    values.emplace_back(v);
}
void FieldCapture::Vec2(std::string_view, Vector2& v) {
    values.emplace_back(v);
}
void FieldCapture::Vec3(std::string_view, Vector3& v) {
    values.emplace_back(v);
}
void FieldCapture::Quat(std::string_view, Quaternion& v) {
    values.emplace_back(v);
}
void FieldCapture::Col(std::string_view, Color& v) {
    values.emplace_back(v);
}
void FieldCapture::Curve(std::string_view, AnimationCurve& v) {
    values.emplace_back(v);
}
void FieldCapture::Enum(std::string_view, EnumSlot& slot) {
    // The wrapper gives enums their own kind in the variant, so a replay cannot take one for a
    // plain integer.
    values.emplace_back(EnumValue{slot.Get()});
}

RefTarget FieldCapture::Target(SceneObject* object, Component* component) {
    // A component brings its owning object along. Each call appends, even for a target met before,
    // and the two lists are numbered separately: a component, a plain object and another component
    // give {0, 0}, {1, -1} and {2, 1}.
    if (component) object = &component->Object();
    if (!object) return {};
    RefTarget t;
    t.object = static_cast<std::int32_t>(objects.size());
    objects.push_back(object);
    if (component) {
        t.component = static_cast<std::int32_t>(components.size());
        components.push_back(component);
    }
    return t;
}

void FieldCapture::Reference(std::string_view, RefSlot& slot) {
    values.emplace_back(Target(slot.GetObject(), slot.GetComponent()));
}
void FieldCapture::Template(std::string_view, TemplateRef& v) {
    values.emplace_back(TemplateValue{v.path, v.prototype});
}
void FieldCapture::AssetField(std::string_view, AssetSlot& slot) {
    // A slot gives out only the path: the replay finds a loaded asset again.
    values.emplace_back(AssetValue{slot.Path(), nullptr, slot.HasAsset()});
}
void FieldCapture::Array(std::string_view name, ArraySlot& slot) {
    const std::size_t n = slot.Size();
    values.emplace_back(ArrayLength{n});
    for (std::size_t i = 0; i < n; ++i)
        slot.VisitElement(i, name, *this);
}
void FieldCapture::Struct(std::string_view, StructSlot& slot) {
    values.emplace_back(EnterStruct{});
    slot.VisitFields(*this);
}

void FieldCapture::Bindings(std::string_view, BoundEventBase& event) {
    BindingsValue v;
    v.items.reserve(event.Bindings().size());
    for (const Binding& b : event.Bindings()) {
        // The operation decides which of the binding's two targets is recorded; a binding without
        // an operation records its component. The replay must make the same choice.
        const bool onObject = b.operation && b.operation->onObject;
        RefTarget target = onObject ? Target(b.object.Get(), nullptr) : Target(nullptr, b.component.Get());
        v.items.push_back({target, b.operation, b.source, b.constant});
    }
    values.emplace_back(std::move(v));
}

// FieldReplay

template <class T> const T* FieldReplay::Next(std::string_view name) {
    // After a mismatch the position no longer lines up with the fields, so nothing more is read or
    // written.
    if (!matched_) return nullptr;
    const FieldValue* v = next_ < count_ ? &values_[next_] : nullptr;
    // One skip stands for a whole field, even an array or struct, because their contents are not
    // visited when this returns null.
    if (v && std::holds_alternative<SkipField>(*v)) {
        ++next_;
        return nullptr;
    }
    const T* t = v ? std::get_if<T>(v) : nullptr;
    // Running out of values counts as a mismatch too: with three values recorded, a fourth field
    // ends up here.
    if (!t) {
        matched_ = false;
        mismatch_ = std::string(name);
        return nullptr;
    }
    ++next_;
    return t;
}

void FieldReplay::Bool(std::string_view name, bool& v) {
    if (auto* x = Next<bool>(name)) v = *x;
}
void FieldReplay::Int(std::string_view name, std::int32_t& v) {
    if (auto* x = Next<std::int32_t>(name)) v = *x;
}
void FieldReplay::Float(std::string_view name, float& v) {
    if (auto* x = Next<float>(name)) v = *x;
}
void FieldReplay::String(std::string_view name, std::string& v) {
    if (auto* x = Next<std::string>(name)) v = *x;
}
void FieldReplay::Vec2(std::string_view name, Vector2& v) {
    if (auto* x = Next<Vector2>(name)) v = *x;
}
void FieldReplay::Vec3(std::string_view name, Vector3& v) {
    if (auto* x = Next<Vector3>(name)) v = *x;
}
void FieldReplay::Quat(std::string_view name, Quaternion& v) {
    if (auto* x = Next<Quaternion>(name)) v = *x;
}
void FieldReplay::Col(std::string_view name, Color& v) {
    if (auto* x = Next<Color>(name)) v = *x;
}
void FieldReplay::Curve(std::string_view name, AnimationCurve& v) {
    if (auto* x = Next<AnimationCurve>(name)) v = *x;
}
void FieldReplay::Enum(std::string_view name, EnumSlot& slot) {
    if (auto* x = Next<EnumValue>(name)) slot.Set(x->value);
}

void FieldReplay::Reference(std::string_view name, RefSlot& slot) {
    auto* x = Next<RefTarget>(name);
    if (!x) return;
    SceneObject* object = nullptr;
    Component* component = nullptr;
    context_.Resolve(*x, object, component);
    slot.Set(object, component);
}

void FieldReplay::Template(std::string_view name, TemplateRef& v) {
    auto* x = Next<TemplateValue>(name);
    if (!x) return;
    v.path = x->path;
    // A prototype in the recording is shared as it is; the context is asked to load only when
    // there is just a path.
    if (x->prototype)
        v.prototype = x->prototype;
    else
        v.prototype = x->path.empty() ? nullptr : context_.LoadTemplate(x->path);
}

void FieldReplay::AssetField(std::string_view name, AssetSlot& slot) {
    auto* x = Next<AssetValue>(name);
    if (!x) return;
    slot.Path() = x->path;
    // An asset in the recording is used directly, and one that was not loaded leaves the slot
    // empty. Only a loaded asset known by path alone, as FieldCapture records it, is looked up.
    if (x->asset || !x->loaded) return slot.SetAsset(x->asset);
    slot.SetAsset(context_.FindAsset(slot.AssetType(), x->path));
    if (!slot.HasAsset()) unresolved_.push_back(x->path);
}

void FieldReplay::Array(std::string_view name, ArraySlot& slot) {
    auto* x = Next<ArrayLength>(name);
    if (!x) return;
    slot.Resize(x->size);
    // A mismatch inside one element ends the loop: with three elements and a mismatch in the
    // second, the third stays as Resize left it.
    for (std::size_t i = 0; i < x->size && matched_; ++i)
        slot.VisitElement(i, name, *this);
}

void FieldReplay::Struct(std::string_view name, StructSlot& slot) {
    if (Next<EnterStruct>(name)) slot.VisitFields(*this);
}

void FieldReplay::Bindings(std::string_view name, BoundEventBase& event) {
    auto* x = Next<BindingsValue>(name);
    if (!x) return;
    std::vector<Binding>& bindings = event.Bindings();
    // Cleared only once a value has been found, so a skipped or mismatched field keeps the
    // bindings it had.
    bindings.clear();
    bindings.reserve(x->items.size());
    for (const BindingsValue::Item& item : x->items) {
        SceneObject* object = nullptr;
        Component* component = nullptr;
        context_.Resolve(item.target, object, component);
        Binding b;
        // Resolving a component target also yields its object, but the binding keeps only the one
        // its operation acts on.
        if (item.operation && item.operation->onObject)
            b.object = Ref<SceneObject>(object);
        else
            b.component = Ref<Component>(component);
        b.operation = item.operation;
        b.source = item.source;
        b.constant = item.constant;
        bindings.push_back(std::move(b));
    }
}

} // namespace eng
