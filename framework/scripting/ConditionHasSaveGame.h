#pragma once

#include "framework/variables/NumberProperty.h"

#include "framework/core/ICondition.h"

namespace Tavrin::Core {

/// Holds when the table of saved profiles has an entry for `profile` (its whole number for the invoker).
class ConditionHasSaveGame : public ICondition {
public:
    using ICondition::Check;

    Variables::NumberProperty profile{0.0f};

    bool Check(eng::SceneObject* target) override;

    template <class V> void Fields(V& v) { v("profile", profile); }
};

} // namespace Tavrin::Core
