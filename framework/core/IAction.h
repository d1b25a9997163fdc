#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <any>
#include <vector>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

class IAction;

/// The action array of a list; empty entries (null or destroyed Refs) are allowed.
using ActionArray = std::vector<eng::Ref<IAction>>;
/// Values handed in by whoever started a list; passed through to every action, read by none of the
/// framework's own.
using ActionParameters = std::vector<std::any>;

/// Base of every scripted action: a component (normally on a hidden object next to its list) that performs
/// one step of a list, either at once (the instant form returns true) or over several frames (the instant
/// form returns false and the resumable form runs; its last produced integer is a jump offset, 0 = next).
///
/// `target` is the invoker of the run (may be null); `actions` is the list's own array, valid while the
/// list lives (a routine must not read it after the list is gone); `index` is this action's position in it.
/// The executor calls the forms with parameters, which forward to the three-argument ones; an action
/// overrides the latter and writes `using IAction::InstantExecute; using IAction::Execute;` so the other
/// forms stay visible (hiding them is a warning, and warnings are errors).
class IAction : public eng::Behavior {
public:
    /// Instant form: true when done (the list goes on in the same call). Base: false.
    virtual bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index);
    /// Base: the three-argument instant form.
    virtual bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index,
                                const ActionParameters& parameters);
    /// Resumable form; it must end with an integer as its last value. Base: produces 0 once.
    virtual eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index);
    /// Base: the three-argument resumable form itself, so it runs step for step with the same values.
    virtual eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index,
                                 const ActionParameters& parameters);
    /// Asks a running resumable form to end as soon as it can. Base: nothing.
    virtual void Stop();

protected:
    IAction() = default;
};

} // namespace Tavrin::Core
