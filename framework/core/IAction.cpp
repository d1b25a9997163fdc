/*
 * Default action: it reports that it is not done at once, then yields a single 0; the forms with
 * parameters drop them and forward virtually.
 */
#include "framework/core/IAction.h"

namespace Tavrin::Core {

namespace {
eng::Routine ProduceZero() {
    // At index 2 the executor adds this 0, then one, and goes on at 3.
    co_yield 0;
}
} // namespace

bool IAction::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    return false;
}

bool IAction::InstantExecute(eng::SceneObject* target, ActionArray& actions, int index, const ActionParameters&) {
    return InstantExecute(target, actions, index);
}

eng::Routine IAction::Execute(eng::SceneObject*, ActionArray&, int) {
    return ProduceZero();
}

eng::Routine IAction::Execute(eng::SceneObject* target, ActionArray& actions, int index, const ActionParameters&) {
    return Execute(target, actions, index);
}

void IAction::Stop() {}

} // namespace Tavrin::Core
