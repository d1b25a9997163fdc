/*
 * Selects an object for the invoker and compares its tag with a configured text. The selection is
 * repeated at each check, so a changed target or tag counts at once.
 */
#pragma once

#include "framework/core/ICondition.h"
#include "framework/scripting/TargetSceneObject.h"

#include <string>

namespace Tavrin::Core {

/// Whether the selected object exists and carries the tag.
class ConditionTag : public ICondition {
public:
    using ICondition::Check;

    TargetSceneObject targetSceneObject;
    std::string conditionTag;

    bool Check(eng::SceneObject* invoker) override {
        const eng::SceneObject* object = targetSceneObject.GetSceneObject(invoker);
        // The null test must stay first, since it keeps CompareTag from being called without an
        // object.
        return object != nullptr && object->CompareTag(conditionTag);
    }

    template <class V> void Fields(V& v) {
        v("targetSceneObject", targetSceneObject);
        v("conditionTag", conditionTag);
    }
};

} // namespace Tavrin::Core
