#include "engine/scene/CloneVisitor.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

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
    values.emplace_back(ClonedEnum{slot.Get()});
}
void FieldCapture::Reference(std::string_view, RefSlot& slot) {
    values.emplace_back(ClonedRef{slot.GetObject(), slot.GetComponent()});
}
void FieldCapture::Template(std::string_view, TemplateRef& v) {
    values.emplace_back(v);
}
void FieldCapture::AssetField(std::string_view, AssetSlot& slot) {
    values.emplace_back(ClonedAsset{slot.Path(), slot.HasAsset()});
}
void FieldCapture::Array(std::string_view name, ArraySlot& slot) {
    const std::size_t n = slot.Size();
    values.emplace_back(ClonedArraySize{n});
    for (std::size_t i = 0; i < n; ++i)
        slot.VisitElement(i, name, *this);
}
void FieldCapture::Struct(std::string_view, StructSlot& slot) {
    slot.VisitFields(*this);
}

template <class T> const T* FieldReplay::Next(std::string_view name) {
    if (!matched_) return nullptr;
    const T* v = next_ < values_.size() ? std::get_if<T>(&values_[next_]) : nullptr;
    if (!v) {
        matched_ = false;
        mismatch_ = std::string(name);
        return nullptr;
    }
    ++next_;
    return v;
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
    if (auto* x = Next<ClonedEnum>(name)) slot.Set(x->value);
}

void FieldReplay::Reference(std::string_view name, RefSlot& slot) {
    auto* x = Next<ClonedRef>(name);
    if (!x) return;
    SceneObject* object = x->object;
    Component* component = x->component;
    if (auto it = map_.objects.find(object); object && it != map_.objects.end()) object = it->second;
    if (auto it = map_.components.find(component); component && it != map_.components.end()) component = it->second;
    slot.Set(object, component);
}

void FieldReplay::Template(std::string_view name, TemplateRef& v) {
    if (auto* x = Next<TemplateRef>(name)) v = *x;
}

void FieldReplay::AssetField(std::string_view name, AssetSlot& slot) {
    auto* x = Next<ClonedAsset>(name);
    if (!x) return;
    slot.Path() = x->path;
    if (!x->loaded) {
        slot.SetAsset(nullptr);
        return;
    }
    std::shared_ptr<Asset> asset = assets_ && *assets_ ? (*assets_)(slot.AssetType(), x->path) : nullptr;
    slot.SetAsset(std::move(asset));
    if (!slot.HasAsset()) unresolved_.push_back(x->path);
}

void FieldReplay::Array(std::string_view name, ArraySlot& slot) {
    auto* x = Next<ClonedArraySize>(name);
    if (!x) return;
    slot.Resize(x->size);
    for (std::size_t i = 0; i < x->size && matched_; ++i)
        slot.VisitElement(i, name, *this);
}

void FieldReplay::Struct(std::string_view, StructSlot& slot) {
    slot.VisitFields(*this);
}

void CopyFields(Component& from, Component& to, const TypeInfo& type, const CloneMap& map,
                const AssetResolver* assets) {
    if (!type.visitFields) return;
    FieldCapture capture;
    type.visitFields(from, capture);
    FieldReplay replay(capture.values, map, assets);
    type.visitFields(to, replay);
    Log& log = to.GetWorld().GetLog();
    if (!replay.Matched())
        log.Warning("Clone of '{}': fields of {} differ between original and copy from '{}' on; the rest keep "
                    "their defaults",
                    from.Object().Path(), type.name, replay.MismatchedField());
    for (const std::string& path : replay.UnresolvedAssets())
        log.Warning("Clone of '{}': asset '{}' of {} could not be found again; the copy holds none",
                    from.Object().Path(), path, type.name);
}

} // namespace eng
