#pragma once

#include <stdexcept>
#include <string>

namespace Tavrin::Variables {

/// A text the expression evaluator cannot read, or an expression of the math action that cannot be filled in.
/// The message is the one shown to the author ("Missing close parenthesis").
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace Tavrin::Variables
