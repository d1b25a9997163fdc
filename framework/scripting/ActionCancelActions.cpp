/*
 * Finds another Actions component, directly or through a variable, and ends its run within the
 * same call.
 */
#include "framework/scripting/ActionCancelActions.h"

#include "framework/scripting/FlowSupport.h"

#include "framework/core/IActionsList.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::ActionCancelActions::Source>() {
    static const EnumInfo info{"ActionCancelActions.Source", {{"Actions", 0}, {"Variable", 1}}};
    return info;
}

namespace Tavrin::Core {

bool ActionCancelActions::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    Tavrin::Core::Actions* chosen = nullptr;
    if (source == Source::Actions) {
        chosen = actions.Get();
    } else if (eng::SceneObject* held = HeldSceneObject(variable, target)) {
        chosen = held->GetComponentInChildren<Tavrin::Core::Actions>();
    }
    // A missing component or list still counts as done, so the outer list is not held up.
    if (chosen == nullptr) return true;
    IActionsList* list = chosen->actionsList.Get();
    if (list == nullptr) return true;
    // Stopping goes through the component, while cancelling goes straight to its list.
    if (stopImmidiately)
        chosen->Stop();
    else
        list->Cancel();
    return true;
}

} // namespace Tavrin::Core
