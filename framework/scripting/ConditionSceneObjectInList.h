#pragma once

#include "framework/scripting/TargetSceneObject.h"
#include "framework/variables/HelperListVariable.h"

#include "framework/core/ICondition.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Whether the object `containsObject` selects is an item of a list of scene objects. Looking does not move
/// the list's cursor.
class ConditionSceneObjectInList : public Core::ICondition {
public:
    using ICondition::Check;

    HelperListVariable listVariables;
    Core::TargetSceneObject containsObject;

    bool Check(eng::SceneObject* target) override;

    template <class V> void Fields(V& v) {
        v("listVariables", listVariables);
        v("containsObject", containsObject);
    }
};

} // namespace Tavrin::Variables
