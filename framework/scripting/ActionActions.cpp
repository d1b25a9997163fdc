/*
 * Starts another action list from within a list and, if asked, holds the outer one until the inner
 * run reports its end. Run picks the list, starts it with a callback that sets actionsComplete,
 * and then polls that flag and forceStop once per step.
 */
#include "framework/scripting/ActionActions.h"

#include "framework/scripting/FlowSupport.h"

#include "framework/core/IActionsList.h"

#include "engine/core/World.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionActions::Source>() {
    static const EnumInfo info{"ActionActions.Source", {{"Actions", 0}, {"Variable", 1}}};
    return info;
}

namespace Tavrin::Core {

eng::Routine ActionActions::Execute(eng::SceneObject* target, ActionArray&, int) {
    return Run(eng::Ref<eng::SceneObject>(target));
}

// The executor keeps this action in memory while the routine runs, and the inner run keeps it until its
// callback has run, so `this` stays valid in both.
eng::Routine ActionActions::Run(eng::Ref<eng::SceneObject> target) {
    // Cleared for each run, so an earlier Stop does not end this one.
    forceStop = false;
    eng::Ref<Tavrin::Core::Actions> chosen;
    if (source == Source::Actions) {
        chosen = actions;
    } else if (eng::SceneObject* held = HeldSceneObject(variable, target.Get())) {
        chosen = eng::Ref<Tavrin::Core::Actions>(held->GetComponent<Tavrin::Core::Actions>());
    }
    eng::Ref<IActionsList> list = chosen ? chosen->actionsList : eng::Ref<IActionsList>();
    if (!list) {
        co_yield 0;
        co_return;
    }
    // Catches a list that contains this very action and reaches it while it is still being
    // started.
    if (starting_) {
        GetWorld().GetLog().Warning("ActionActions on '{}' reached itself again while starting '{}'; not started twice",
                                    Object().Name(), chosen->Object().Name());
        co_yield 0;
        co_return;
    }
    // Must come before the start: a list that finishes within Execute calls back immediately, and
    // clearing the flag afterwards would lose that and leave the wait without an end.
    actionsComplete = false;
    {
        const StartingScope scope(starting_);
        list->Execute(
            target.Get(), [this] { actionsComplete = true; }, {}, this);
    }
    if (waitToFinish) {
        // The component is tested at every step, so the wait also ends when it is destroyed and no
        // callback comes.
        while (chosen && !actionsComplete) {
            if (forceStop) {
                if (list) list->Stop();
                break;
            }
            co_yield eng::Next;
        }
    }
    co_yield 0;
}

void ActionActions::Stop() {
    // Only the waiting loop reads this, so without waitToFinish the inner list runs on.
    forceStop = true;
}

} // namespace Tavrin::Core
