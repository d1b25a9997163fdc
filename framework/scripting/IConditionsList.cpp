#include "framework/scripting/IConditionsList.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

bool IConditionsList::Check(eng::SceneObject* invoker, const ActionParameters& parameters) {
    // By index, the array read again each time: a condition may change it.
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        ICondition* condition = conditions[i].Get();
        if (condition == nullptr) continue;
        bool holds = false;
        eng::Guarded(GetWorld().GetLog(), "condition", *condition,
                     [&] { holds = condition->Check(invoker, parameters); });
        if (!holds) return false;
    }
    return true;
}

} // namespace Tavrin::Core
