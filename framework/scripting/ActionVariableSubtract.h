#pragma once

#include "framework/scripting/ActionVariableOperationBase.h"

namespace Tavrin::Variables {

/// Subtracts `value` from the variable.
class ActionVariableSubtract final : public ActionVariableOperationBase {
protected:
    float Operate(float current) const override { return current - value; }
};

} // namespace Tavrin::Variables
