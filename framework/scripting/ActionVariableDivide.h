#pragma once

#include "framework/scripting/ActionVariableOperationBase.h"

namespace Tavrin::Variables {

/// Divides the variable by `value` (by 0: an infinity or not-a-number, as float division gives).
class ActionVariableDivide final : public ActionVariableOperationBase {
protected:
    float Operate(float current) const override { return current / value; }
};

} // namespace Tavrin::Variables
