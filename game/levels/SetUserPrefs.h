#pragma once

#include "framework/core/IAction.h"

#include <string>

namespace Tavrin::Core {

/// Writes `val` to the preference store under `key`, and to the global of that name when one is declared.
class SetUserPrefs : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    std::string key;
    float val = 0.0f;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("key", key);
        v("val", val);
    }
};

} // namespace Tavrin::Core
