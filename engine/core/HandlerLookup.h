#pragma once

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace eng {

/// Finding and calling the components of an object that implement a handler interface, as the pointer
/// dispatchers (UI and scene) deliver their events.
namespace handlers {

/// Not destroyed, and, for a behaviour, active and enabled.
inline bool Live(const Component& c) {
    if (c.IsDestroyed()) return false;
    const auto* b = dynamic_cast<const Behavior*>(&c);
    return !b || b->IsActiveAndEnabled();
}

template <class I> bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<const I*>(c.get()) && Live(*c)) return true;
    return false;
}

/// The object itself or its nearest ancestor with a live handler of kind I.
template <class I> Ref<SceneObject> Nearest(SceneObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        if (HasHandler<I>(t->Object())) return Ref<SceneObject>(&t->Object());
    return {};
}

/// Calls every live handler of kind I on the target, each guarded (logged as `where`) so a throwing one ends only
/// its own call.
template <class I, class Call>
void Deliver(World& world, const char* where, const Ref<SceneObject>& target, Call call) {
    SceneObject* o = target.Get();
    if (!o) return;
    // Held while calling: a handler may add or destroy components of its own object.
    std::vector<std::shared_ptr<Component>> found;
    for (const auto& c : o->Components())
        if (dynamic_cast<I*>(c.get())) found.push_back(c);
    for (const auto& c : found) {
        if (!Live(*c)) continue;
        Guarded(world.GetLog(), where, *c, [&] { call(*dynamic_cast<I*>(c.get())); });
    }
}

} // namespace handlers

} // namespace eng
