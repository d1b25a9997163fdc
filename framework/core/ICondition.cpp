/*
 * Holds true by default: each longer form drops its last argument and calls the next shorter one.
 */
#include "framework/core/ICondition.h"

namespace Tavrin::Core {

bool ICondition::Check() {
    return true;
}

bool ICondition::Check(eng::SceneObject*) {
    return Check();
}

bool ICondition::Check(eng::SceneObject* target, const ActionParameters&) {
    return Check(target);
}

} // namespace Tavrin::Core
