#pragma once

#include "framework/scripting/ActionVariableOperationBase.h"

namespace Tavrin::Variables {

/// Multiplies the variable by `value`.
class ActionVariableMultiply final : public ActionVariableOperationBase {
protected:
    float Operate(float current) const override { return current * value; }
};

} // namespace Tavrin::Variables
