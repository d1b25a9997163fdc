/*
 * Runs a Conditions component from within an action list, in one of two ways. Without
 * waitToFinish, InstantExecute calls Interact and is done; with it, InstantExecute declines and
 * the routine form runs the interaction nested, so the outer list waits for it.
 */
#include "framework/scripting/ActionConditions.h"

#include "framework/scripting/FlowSupport.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionConditions::Source>() {
    static const EnumInfo info{"ActionConditions.Source", {{"Conditions", 0}, {"Variable", 1}}};
    return info;
}

namespace Tavrin::Core {

Tavrin::Core::Conditions* ActionConditions::Choose(eng::SceneObject* target) {
    if (source == Source::Conditions) return conditions.Get();
    eng::SceneObject* held = HeldSceneObject(variable, target);
    // Only the held object itself is searched, not its children.
    return held != nullptr ? held->GetComponent<Tavrin::Core::Conditions>() : nullptr;
}

bool ActionConditions::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    if (waitToFinish) return false;
    if (Tavrin::Core::Conditions* chosen = Choose(target)) chosen->Interact(target, ActionParameters{});
    return true;
}

eng::Routine ActionConditions::Execute(eng::SceneObject* target, ActionArray&, int) {
    return Run(eng::Ref<eng::SceneObject>(target));
}

// The executor keeps this action in memory while the routine runs, so `this` stays valid.
eng::Routine ActionConditions::Run(eng::Ref<eng::SceneObject> target) {
    Tavrin::Core::Conditions* chosen = Choose(target.Get());
    // Reached when the interaction's first step leads back to this action; starting it again would
    // recurse without end.
    if (chosen != nullptr && starting_) {
        GetWorld().GetLog().Warning(
            "ActionConditions on '{}' reached itself again while starting '{}'; not started twice", Object().Name(),
            chosen->Object().Name());
    } else if (chosen != nullptr) {
        // Creating the routine and taking its first step are kept apart, so that this step can run
        // while starting_ is set.
        eng::Routine interaction = chosen->InteractCoroutine(target.Get());
        // Its first step by hand, under the flag; the rest nested, taken over where it stands.
        bool running = false;
        {
            const StartingScope scope(starting_);
            running = interaction.Step();
        }
        // An interaction that ended in its first step is not yielded; otherwise ownership moves to
        // the executor, which continues after that step.
        if (running) co_yield std::move(interaction);
    }
    co_yield 0;
}

} // namespace Tavrin::Core
