#pragma once

#include "framework/scripting/ActionVariableOperationBase.h"

namespace Tavrin::Variables {

/// Adds `value` to the variable.
class ActionVariableAdd final : public ActionVariableOperationBase {
protected:
    float Operate(float current) const override { return current + value; }
};

} // namespace Tavrin::Variables
