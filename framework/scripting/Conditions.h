#pragma once

#include "framework/core/IAction.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Tavrin::Core {

class Actions;
class Clause;

/// Branching in level scripts: the first clause whose conditions all hold runs its actions; when none holds,
/// the default actions run.
class Conditions : public eng::Behavior {
public:
    /// Tested in order; every entry must be present (an editor invariant; an empty one is skipped).
    std::vector<eng::Ref<Clause>> clauses;
    eng::Ref<Tavrin::Core::Actions> defaultActions;
    /// Raised at the start of each instant interaction.
    eng::BoundEvent<> onInteract;

    /// `Interact(null, {})`.
    virtual void Interact();
    /// Raises onInteract, then runs the first clause that holds (a clause without actions that holds still
    /// ends the search), else the default actions, which get an empty parameter array.
    virtual void Interact(eng::SceneObject* target, const ActionParameters& parameters);
    /// The interaction as a routine that waits for the chosen list to finish. It drives the list directly:
    /// no events, no already-running or foreground rule, no destruction after finishing.
    virtual eng::Routine InteractCoroutine(eng::SceneObject* target);

    template <class V> void Fields(V& v) {
        v("clauses", clauses);
        v("defaultActions", defaultActions);
        v("onInteract", onInteract);
    }

private:
    static eng::Routine Interaction(std::shared_ptr<Conditions> self, eng::Ref<eng::SceneObject> target);
};

} // namespace Tavrin::Core
