/*
 * Runs the two halves of a branch, testing and acting, each announced by its own event. The halves
 * are independent: ExecuteActions does not test the conditions again, so the caller must do so
 * first.
 */
#include "framework/scripting/Clause.h"

#include "framework/core/Actions.h"
#include "framework/scripting/IConditionsList.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

bool Clause::CheckConditions(eng::SceneObject* target, const ActionParameters& parameters) {
    // Raised before the list is fetched, so listeners run even when no list is set.
    eng::Guarded(GetWorld().GetLog(), "onCheckConditions", *this, [&] { onCheckConditions.Invoke(); });
    IConditionsList* list = conditionsList.Get();
    return list == nullptr || list->Check(target, parameters);
}

void Clause::ExecuteActions(eng::SceneObject* target, const ActionParameters& parameters) {
    Tavrin::Core::Actions* list = actions.Get();
    if (list == nullptr) return;
    eng::Guarded(GetWorld().GetLog(), "onExecuteActions", *this, [&] { onExecuteActions.Invoke(); });
    list->Execute(target, parameters);
}

} // namespace Tavrin::Core
