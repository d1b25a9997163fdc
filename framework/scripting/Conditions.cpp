/*
 * Picks one action list by testing clauses in order, either at once through Interact or as a
 * routine through InteractCoroutine. Both paths share the selection rule, but the instant one
 * hands the work to the clause or the default Actions, while the routine takes the list out of
 * them and runs it itself.
 */
#include "framework/scripting/Conditions.h"

#include "framework/core/Actions.h"
#include "framework/core/IActionsList.h"
#include "framework/scripting/Clause.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

void Conditions::Interact() {
    Interact(nullptr, ActionParameters{});
}

void Conditions::Interact(eng::SceneObject* target, const ActionParameters& parameters) {
    // Guarded logs a listener that throws, and the clauses are still tested.
    eng::Guarded(GetWorld().GetLog(), "onInteract", *this, [&] { onInteract.Invoke(); });
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        Clause* clause = clauses[i].Get();
        if (clause == nullptr || !clause->CheckConditions(target, parameters)) continue;
        clause->ExecuteActions(target, parameters);
        return;
    }
    if (Tavrin::Core::Actions* list = defaultActions.Get()) list->Execute(target, ActionParameters{});
}

eng::Routine Conditions::InteractCoroutine(eng::SceneObject* target) {
    // The routine holds the component, so it never runs on freed memory.
    return Interaction(std::static_pointer_cast<Conditions>(shared_from_this()), eng::Ref<eng::SceneObject>(target));
}

eng::Routine Conditions::Interaction(std::shared_ptr<Conditions> self, eng::Ref<eng::SceneObject> target) {
    // Stays null when the clause that holds has no actions; held keeps that case apart from no
    // clause holding, so the defaults do not run for it.
    Tavrin::Core::Actions* chosen = nullptr;
    bool held = false;
    for (std::size_t i = 0; i < self->clauses.size() && !held; ++i) {
        Clause* clause = self->clauses[i].Get();
        if (clause == nullptr || !clause->CheckConditions(target.Get(), ActionParameters{})) continue;
        held = true;
        chosen = clause->actions.Get();
    }
    if (!held) chosen = self->defaultActions.Get();
    // Resolved and used before the routine first suspends, so no raw pointer has to outlive a
    // frame.
    IActionsList* list = chosen != nullptr ? chosen->actionsList.Get() : nullptr;
    if (list == nullptr) co_return;
    co_yield list->ExecuteCoroutine(target.Get(), {}, ActionParameters{});
}

} // namespace Tavrin::Core
