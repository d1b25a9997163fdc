#pragma once

#include "framework/core/ICondition.h"

namespace Tavrin::Core {

/// A fixed answer, set in the editor.
class ConditionSimple : public ICondition {
public:
    using ICondition::Check;

    bool satisfied = true;

    bool Check() override { return satisfied; }

    template <class V> void Fields(V& v) { v("satisfied", satisfied); }
};

} // namespace Tavrin::Core
