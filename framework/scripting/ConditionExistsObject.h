/*
 * Tests whether a target selection yields an object for the given invoker. Whether that object is
 * active is not looked at here.
 */
#pragma once

#include "framework/core/ICondition.h"
#include "framework/scripting/TargetSceneObject.h"

namespace Tavrin::Core {

/// Whether the selected object exists.
class ConditionExistsObject : public ICondition {
public:
    using ICondition::Check;

    TargetSceneObject target;

    bool Check(eng::SceneObject* invoker) override { return target.GetSceneObject(invoker) != nullptr; }

    template <class V> void Fields(V& v) { v("target", target); }
};

} // namespace Tavrin::Core
