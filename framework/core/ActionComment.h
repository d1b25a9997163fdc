#pragma once

#include "framework/core/IAction.h"

#include <string>

namespace Tavrin::Core {

/// A note for whoever reads the list; does nothing and finishes at once.
class ActionComment : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    std::string comment;

    bool InstantExecute(eng::SceneObject*, ActionArray&, int) override { return true; }

    template <class V> void Fields(V& v) { v("comment", comment); }
};

} // namespace Tavrin::Core
