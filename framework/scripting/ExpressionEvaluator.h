#pragma once

#include "framework/scripting/MathExpression.h"

#include <string_view>

namespace Tavrin::Variables {

/// Evaluates an arithmetic text of numbers (digits with at most one "."), + - * / and parentheses in 32-bit
/// float arithmetic: "3 * (5 - 2)" gives 9, "--4" gives 4, "1 / 0" gives an infinity. A text it cannot read
/// throws an ExpressionError with the author's message ("Unexpected characters at end of expression"; see
/// Math::Parser and Math::Tokenizer). Keeps its tree between calls, so evaluating again allocates nothing
/// unless the tree grows.
class ExpressionEvaluator {
public:
    /// The value of `expression`.
    float Evaluate(std::string_view expression);

private:
    Math::Expression tree_;
};

} // namespace Tavrin::Variables
