/*
 * Runs an action list or a conditions interaction for the objects in a list, one item after
 * another. Execute resolves the list and what to run once, then hands both to the Loop coroutine.
 * For actions, Loop yields until the run's callback sets `executionComplete`; Stop raises
 * `forceStop`, which Loop reads at its next check.
 */
#include "framework/scripting/ActionListVariableLoop.h"

#include "framework/core/IActionsList.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableLoop::Source>() {
    static const EnumInfo info{
        "ActionListVariableLoop.Source",
        {{"Actions", 0}, {"Conditions", 1}, {"VariableWithActions", 2}, {"VariableWithConditions", 3}}};
    return info;
}

namespace Tavrin::Variables {

namespace {

// Gives null when the variable holds another kind of value or its object is gone; the caller then
// leaves the component unset and the loop runs nothing.
eng::SceneObject* HeldObject(VariableProperty& variable, eng::SceneObject* target) {
    const Boxed value = variable.Get(target);
    return value.Is<eng::Ref<eng::SceneObject>>() ? value.As<eng::Ref<eng::SceneObject>>().Get() : nullptr;
}

} // namespace

eng::Routine ActionListVariableLoop::Execute(eng::SceneObject* target, Core::ActionArray&, int) {
    // Stop leaves this flag set, so without the reset a later run would end before its first item.
    forceStop = false;
    eng::Ref<ListVariables> list(listVariables.GetListVariables(target));
    eng::Ref<Core::Actions> runActions;
    eng::Ref<Core::Conditions> runConditions;
    if (list) {
        switch (source) {
        case Source::Actions:
            runActions = actions;
            break;
        case Source::Conditions:
            runConditions = conditions;
            break;
        case Source::VariableWithActions:
            if (eng::SceneObject* held = HeldObject(variable, target)) runActions = held->GetComponent<Core::Actions>();
            break;
        case Source::VariableWithConditions:
            if (eng::SceneObject* held = HeldObject(variable, target))
                runConditions = held->GetComponent<Core::Conditions>();
            break;
        }
    }
    return Loop(std::move(list), std::move(runActions), std::move(runConditions));
}

// The executor keeps this action in memory while the routine runs, and each run's callback owner keeps it
// until that callback has run, so `this` stays valid here and in the callback.
eng::Routine ActionListVariableLoop::Loop(eng::Ref<ListVariables> list, eng::Ref<Core::Actions> runActions,
                                          eng::Ref<Core::Conditions> runConditions) {
    // A list destroyed mid-loop ends the loop rather than being read.
    for (std::int32_t i = 0; list && i < list->Count() && !forceStop; ++i) {
        const Variable* item = list->Get(i);
        if (item == nullptr) continue;
        const Boxed value = item->Get();
        if (!value.Is<eng::Ref<eng::SceneObject>>()) continue;
        eng::Ref<eng::SceneObject> object = value.As<eng::Ref<eng::SceneObject>>();
        if (!object) continue;

        // Cleared before the run starts, because a run that completes inside Execute would set it
        // at once, and clearing it afterwards would leave the loop waiting.
        executionComplete = false;
        if (runActions) {
            Core::IActionsList* run = runActions->actionsList.Get();
            if (run == nullptr) continue;
            run->Execute(
                object.Get(), [this] { executionComplete = true; }, {}, this);
            // Also ends when the Actions component is destroyed, so the loop does not depend on a
            // callback from a component that is gone.
            while (!executionComplete && runActions && !forceStop)
                co_yield eng::Next;
            // Stop only sets the flag, so the run in progress is stopped here.
            if (forceStop && runActions) runActions->Stop();
        } else if (runConditions) {
            // No yield follows, so the loop goes straight on to the next item.
            runConditions->Interact(object.Get(), {});
        }
    }
    co_yield 0;
}

void ActionListVariableLoop::Stop() {
    IAction::Stop();
    forceStop = true;
}

} // namespace Tavrin::Variables
