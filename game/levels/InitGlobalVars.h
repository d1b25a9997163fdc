#pragma once

#include "framework/core/IAction.h"

#include <string>

namespace Tavrin::Core {

/// Re-publishes a global Number so that everything bound to it refreshes: the variable reads -1 for the rest of
/// the frame and its value again from the next frame on, with a change notification for each. Finishes at once;
/// the second write is a routine on this action's component, and does not happen if that is switched off first.
class InitGlobalVars : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// A declared global Number variable; any other name is a configuration error (a TypeError).
    std::string varName;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;
    /// The variable's value.
    float getVarValue() const;

    template <class V> void Fields(V& v) { v("varName", varName); }
};

} // namespace Tavrin::Core
