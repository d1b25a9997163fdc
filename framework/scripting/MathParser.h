#pragma once

#include "framework/scripting/MathExpression.h"
#include "framework/scripting/MathNode.h"
#include "framework/scripting/MathTokenizer.h"

#include <string_view>

namespace Tavrin::Variables::Math {

/// Recursive descent over the tokens, the operators of one level left-associative:
///   expression := sum EOF
///   sum        := product { ("+" | "-") product }
///   product    := unary { ("*" | "/") unary }
///   unary      := "+" unary | "-" unary | leaf
///   leaf       := number | "(" sum ")"
/// Failures throw an ExpressionError: "Unexpected characters at end of expression", "Missing close parenthesis",
/// "Unexpected token: Multiply" (any token's name), the tokenizer's own, and "Expression nested too deeply ..."
/// when more than MAX_DEPTH parentheses and minus signs enclose one another, so that no text can exhaust the
/// stack.
class Parser {
public:
    /// How many parentheses and negations may enclose one another (a run of plus signs costs nothing).
    static constexpr int MAX_DEPTH = 256;

    /// Parses `text` into `into` (its nodes replaced, its memory kept).
    static void Parse(std::string_view text, Expression& into);

private:
    Parser(std::string_view text, Expression& into) : tokenizer_(text), expression_(into) {}

    NodeIndex ParseExpression();
    NodeIndex ParseAddSubtract();
    NodeIndex ParseMultiplyDivide();
    NodeIndex ParseUnary();
    NodeIndex ParseLeaf();

    Tokenizer tokenizer_;
    Expression& expression_;
    int depth_ = 0;
};

} // namespace Tavrin::Variables::Math
