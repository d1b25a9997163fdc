#pragma once

#include "framework/variables/HelperListVariable.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Empties a list, or only drops its empty items (no value, or an object since destroyed), from the last to
/// the first so the others keep their order.
class ActionListVariableClear : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class ClearType : std::int32_t { ClearAll = 0, ClearEmpty = 1 };

    ClearType clear = ClearType::ClearAll;
    HelperListVariable listVariables;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("clear", clear);
        v("listVariables", listVariables);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ActionListVariableClear::ClearType>();
