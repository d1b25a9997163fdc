#pragma once

#include "game/common/GameNames.h"

#include "framework/core/IAction.h"

#include <string_view>

namespace Tavrin::Core {

/// Spends one round: logs "total-ammo", then writes it less one to the preference store and the variable.
/// There is no lower bound: 0 becomes -1.
class ReduceAmmoCount : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// The counter, fixed.
    static constexpr std::string_view key = GameNames::TOTAL_AMMO;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V&) {}
};

} // namespace Tavrin::Core
