#pragma once

#include "framework/scripting/TargetVariable.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {
class Transform;
} // namespace eng

namespace Tavrin::Core {

/// A scene-object selector embedded in actions and conditions, resolved against the run's invoker when its
/// owner executes.
struct TargetSceneObject : TargetVariable {
    enum class Target : std::int32_t {
        Player = 0,
        Camera = 1,
        Invoker = 2,
        SceneObject = 3,
        LocalVariable = 4,
        ListVariable = 5,
        GlobalVariable = 6
    };

    /// Editor summaries of the variable sources.
    static constexpr std::string_view NAME_LOCAL = "local[{0}]";
    static constexpr std::string_view NAME_GLOBAL = "global[{0}]";

    Target target = Target::SceneObject;
    /// The object of source SceneObject.
    eng::Ref<eng::SceneObject> sceneObject;
    /// Raised when a watched variable changes (see StartListeningVariableChanges).
    eng::BoundEvent<> eventChangeVariable;

    TargetSceneObject() = default;
    explicit TargetSceneObject(Target source) : target(source) {}

    /// The selected object, or null.
    eng::SceneObject* GetSceneObject(eng::SceneObject* invoker) const;
    /// For a variable source, raises eventChangeVariable whenever that variable changes (global: by name; local:
    /// on the object resolved for `invoker`; list: any change). Nothing for the other sources.
    void StartListeningVariableChanges(eng::SceneObject* invoker);
    /// Ends what StartListeningVariableChanges began.
    void StopListeningVariableChanges(eng::SceneObject* invoker);
    /// The selected object's transform, or null.
    eng::Transform* GetTransform(eng::SceneObject* invoker) const;
    /// The C on the selected object, or null.
    template <class C> C* GetComponent(eng::SceneObject* invoker) const {
        eng::SceneObject* object = GetSceneObject(invoker);
        return object != nullptr ? object->GetComponent<C>() : nullptr;
    }
    /// The first C on the selected object or its descendants, or null.
    template <class C> C* GetComponentInChildren(eng::SceneObject* invoker) const {
        eng::SceneObject* object = GetSceneObject(invoker);
        return object != nullptr ? object->GetComponentInChildren<C>() : nullptr;
    }
    /// Every C on the selected object and its descendants; empty without an object.
    template <class C> std::vector<C*> GetComponentsInChildren(eng::SceneObject* invoker) const {
        eng::SceneObject* object = GetSceneObject(invoker);
        return object != nullptr ? object->GetComponentsInChildren<C>() : std::vector<C*>{};
    }

    template <class V> void Fields(V& v) {
        v("target", target);
        v("sceneObject", sceneObject);
        v("global", global);
        v("local", local);
        v("list", list);
        v("eventChangeVariable", eventChangeVariable);
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TargetSceneObject::Target>();
