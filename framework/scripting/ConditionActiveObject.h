#pragma once

#include "framework/core/ICondition.h"
#include "framework/scripting/TargetSceneObject.h"
#include "framework/variables/BoolProperty.h"

namespace Tavrin::Core {

/// Whether the selected object's active-in-hierarchy state is `isActive` (read for the invoker); false without
/// an object.
class ConditionActiveObject : public ICondition {
public:
    using ICondition::Check;

    TargetSceneObject target;
    Variables::BoolProperty isActive{true};

    bool Check(eng::SceneObject* invoker) override {
        const eng::SceneObject* object = target.GetSceneObject(invoker);
        return object != nullptr && object->ActiveInHierarchy() == isActive.GetValue(invoker);
    }

    template <class V> void Fields(V& v) {
        v("target", target);
        v("isActive", isActive);
    }
};

} // namespace Tavrin::Core
