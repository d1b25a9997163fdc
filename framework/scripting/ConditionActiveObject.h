#pragma once

#include "framework/core/ICondition.h"
#include "framework/scripting/TargetSceneObject.h"

namespace Tavrin::Core {

/// Whether the selected object's active-in-hierarchy state is `isActive`; false without an object.
///
/// Not here yet: `isActive` is a constant; naming a variable for it comes with the typed properties.
class ConditionActiveObject : public ICondition {
public:
    using ICondition::Check;

    TargetSceneObject target;
    bool isActive = true;

    bool Check(eng::SceneObject* invoker) override {
        const eng::SceneObject* object = target.GetSceneObject(invoker);
        return object != nullptr && object->ActiveInHierarchy() == isActive;
    }

    template <class V> void Fields(V& v) {
        v("target", target);
        v("isActive", isActive);
    }
};

} // namespace Tavrin::Core
