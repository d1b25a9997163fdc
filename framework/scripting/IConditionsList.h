#pragma once

#include "framework/core/IAction.h"
#include "framework/core/ICondition.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tavrin::Core {

/// The conditions of a clause, all of which must hold.
class IConditionsList : public eng::Behavior {
public:
    /// Tested in order; empty entries count as satisfied.
    std::vector<eng::Ref<ICondition>> conditions;

    /// True when every condition holds (also with none); stops at the first false, so later conditions are not
    /// evaluated. A condition that throws is logged and answers false.
    bool Check(eng::SceneObject* invoker, const ActionParameters& parameters);

    template <class V> void Fields(V& v) { v("conditions", conditions); }
};

} // namespace Tavrin::Core
