/*
 * Computes a formula over three variables: reads the numbers, puts their texts into the expression
 * with FillIn, then evaluates the finished text. The text buffer is a member that each run
 * refills. The result is written last, so an exception in an earlier step leaves it untouched.
 */
#include "framework/scripting/ActionVariableMath.h"

#include "framework/scripting/ExpressionError.h"
#include "framework/scripting/VariableActionSupport.h"

#include "engine/core/NumberText.h"

#include <cstddef>

namespace Tavrin::Variables {

bool ActionVariableMath::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    // All three are read even when the expression names fewer, so an unused variable of the wrong
    // kind still fails the action.
    const float values[3] = {ReadNumberOrZero(result, target), ReadNumberOrZero(variable1, target),
                             ReadNumberOrZero(variable2, target)};
    FillIn(expression, values, text_);
    const float value = evaluator_.Evaluate(text_);
    result.Set(Boxed(value), target);
    return true;
}

void ActionVariableMath::FillIn(std::string_view format, const float (&values)[3], std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A closing brace that ends a placeholder is skipped further down, so one seen here is
        // either half of a doubled pair or an error.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw ExpressionError("Unmatched } in the expression: " + std::string(format));
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos)
            throw ExpressionError("Unclosed { in the expression: " + std::string(format));
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        // Exactly one digit from 0 to 2 is accepted, so {}, {3}, {12} and { 1} are all refused.
        const bool index = inside.size() == 1 && inside[0] >= '0' && inside[0] <= '2';
        if (!index)
            throw ExpressionError("Unknown placeholder {" + std::string(inside) +
                                  "} in the expression (the values are {0}, {1} and {2})");
        out += eng::FormatFloat(values[inside[0] - '0']);
        i = close;
    }
}

} // namespace Tavrin::Variables
