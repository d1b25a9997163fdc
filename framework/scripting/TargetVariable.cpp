/*
 * Reads the value of a chosen variable and relays its change notices to one event supplied by the
 * caller. StartListening resolves the object once, subscribes, and records the source, name and
 * object number. StopListening removes the subscription from those records instead of asking the
 * helpers again, so a helper edited in between does not misdirect the removal. The event is held
 * by plain pointer and must outlive the subscription.
 */
#include "framework/scripting/TargetVariable.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace Tavrin::Core {

using Variables::Boxed;
using Variables::VariablesManager;

// The subscription carries `this`, so it has to end before the selector's memory goes.
TargetVariable::~TargetVariable() {
    StopListening();
}

Boxed TargetVariable::Read(Source source, eng::SceneObject* invoker) const {
    switch (source) {
    case Source::Global:
        return global.Get(nullptr);
    case Source::Local:
        return local.Get(invoker);
    case Source::List:
        // A missing list reads as none here: selectors report nothing.
        return list.GetListVariables(invoker) != nullptr ? list.Get(invoker) : Boxed{};
    }
    // Reached only by a value outside the three sources, which reads as none.
    return {};
}

// The kind is tested first, so a value of another kind gives null here rather than reaching As.
eng::SceneObject* TargetVariable::AsSceneObject(const Boxed& value) {
    return value.Is<eng::Ref<eng::SceneObject>>() ? value.As<eng::Ref<eng::SceneObject>>().Get() : nullptr;
}

std::optional<eng::Vector3> TargetVariable::AsPoint(const Boxed& value) {
    if (value.Is<eng::Vector3>()) return value.As<eng::Vector3>();
    if (value.Is<eng::Vector2>()) {
        const eng::Vector2 v = value.As<eng::Vector2>();
        return eng::Vector3{v.x, v.y, 0.0f};
    }
    // Another kind and an object that is gone both come back as null, so both end as no point.
    if (const eng::SceneObject* object = AsSceneObject(value)) return object->GetTransform().Position();
    return std::nullopt;
}

void TargetVariable::StartListening(Source source, eng::SceneObject* invoker, eng::BoundEvent<>& changed) {
    // One set of records describes one subscription, so the old one must be removed before they
    // are overwritten.
    StopListening();
    changed_ = &changed;
    switch (source) {
    case Source::Global:
        listenedName_ = global.name;
        VariablesManager::events.SetOnChangeGlobal({this, &TargetVariable::OnGlobalOrLocalChanged}, listenedName_);
        break;
    case Source::Local: {
        eng::SceneObject* object = local.GetSceneObject(invoker);
        // Leaving here keeps listened_ empty, so a later StopListening has nothing to remove.
        if (object == nullptr) return;
        listenedName_ = local.name;
        listenedObject_ = object->InstanceId();
        VariablesManager::events.SetOnChangeLocal({this, &TargetVariable::OnGlobalOrLocalChanged}, object,
                                                  listenedName_);
        break;
    }
    case Source::List: {
        eng::SceneObject* object = list.GetSceneObject(invoker);
        if (object == nullptr) return;
        listenedObject_ = object->InstanceId();
        VariablesManager::events.StartListenListAny({this, &TargetVariable::OnListChanged}, object);
        break;
    }
    }
    // Set last, once a subscription exists; StopListening relies on it to know which removal to
    // make.
    listened_ = source;
}

void TargetVariable::StopListening() {
    if (!listened_) return;
    switch (*listened_) {
    case Source::Global:
        VariablesManager::events.RemoveChangeGlobal({this, &TargetVariable::OnGlobalOrLocalChanged}, listenedName_);
        break;
    case Source::Local:
        // The handler pair, number and name repeat what was subscribed with; the number serves
        // where a pointer could dangle.
        VariablesManager::events.RemoveChangeLocal({this, &TargetVariable::OnGlobalOrLocalChanged}, listenedObject_,
                                                   listenedName_);
        break;
    case Source::List:
        VariablesManager::events.StopListenListAny({this, &TargetVariable::OnListChanged}, listenedObject_);
        break;
    }
    listened_.reset();
    listenedObject_ = 0;
    changed_ = nullptr;
}

void TargetVariable::OnGlobalOrLocalChanged(std::string_view) {
    if (changed_ != nullptr) changed_->Invoke();
}

void TargetVariable::OnListChanged(std::int32_t, const Boxed&, const Boxed&) {
    if (changed_ != nullptr) changed_->Invoke();
}

} // namespace Tavrin::Core
