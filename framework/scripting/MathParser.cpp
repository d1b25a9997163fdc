/*
 * Turns expression text into nodes by recursive descent, one method for each level of precedence.
 * Each of these methods starts on its first token, stops on the first token it does not use and
 * returns the index of the node holding its result. Operands are parsed before their operator's
 * node is added, which gives the order that Evaluate relies on.
 */
#include "framework/scripting/MathParser.h"

#include "framework/scripting/ExpressionError.h"

#include <string>

namespace Tavrin::Variables::Math {

namespace {

using Token = Tokenizer::Token;

/// Counts one level of nesting for as long as it lives.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) {
        // The count is raised before the test, so level 256 passes and level 257 throws.
        if (++depth_ > Parser::MAX_DEPTH)
            throw ExpressionError("Expression nested too deeply (more than " + std::to_string(Parser::MAX_DEPTH) +
                                  " parentheses and minus signs)");
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

} // namespace

void Parser::Parse(std::string_view text, Expression& into) {
    // A throw further on leaves the nodes added so far in `into`, so it must not be evaluated
    // after a failed parse.
    into.Clear();
    Parser parser(text, into);
    parser.ParseExpression();
}

NodeIndex Parser::ParseExpression() {
    const NodeIndex root = ParseAddSubtract();
    if (tokenizer_.CurrentToken() != Token::Eof) throw ExpressionError("Unexpected characters at end of expression");
    return root;
}

NodeIndex Parser::ParseAddSubtract() {
    NodeIndex lhs = ParseMultiplyDivide();
    for (;;) {
        const Token operation = tokenizer_.CurrentToken();
        if (operation != Token::Add && operation != Token::Subtract) return lhs;
        tokenizer_.NextToken();
        const NodeIndex rhs = ParseMultiplyDivide();
        // The new node becomes the left operand of the next operator, so 8-3-2 is (8-3)-2 = 3.
        lhs = expression_.Add(NodeBinary{operation, lhs, rhs});
    }
}

NodeIndex Parser::ParseMultiplyDivide() {
    NodeIndex lhs = ParseUnary();
    for (;;) {
        const Token operation = tokenizer_.CurrentToken();
        if (operation != Token::Multiply && operation != Token::Divide) return lhs;
        tokenizer_.NextToken();
        const NodeIndex rhs = ParseUnary();
        lhs = expression_.Add(NodeBinary{operation, lhs, rhs});
    }
}

NodeIndex Parser::ParseUnary() {
    // A run of plus signs is skipped in a loop, so it costs no depth.
    while (tokenizer_.CurrentToken() == Token::Add)
        tokenizer_.NextToken();
    if (tokenizer_.CurrentToken() == Token::Subtract) {
        const DepthGuard guard(depth_);
        tokenizer_.NextToken();
        // The operand is a unary, not a product, so -2*3 is built as (-2)*3.
        const NodeIndex operand = ParseUnary();
        return expression_.Add(NodeUnary{Token::Subtract, operand});
    }
    return ParseLeaf();
}

NodeIndex Parser::ParseLeaf() {
    switch (tokenizer_.CurrentToken()) {
    case Token::Number: {
        // The value is taken before NextToken, which overwrites it when another number follows.
        const NodeIndex node = expression_.Add(NodeNumber{tokenizer_.Number()});
        tokenizer_.NextToken();
        return node;
    }
    case Token::OpenParens: {
        const DepthGuard guard(depth_);
        tokenizer_.NextToken();
        // Parentheses add no node of their own: the index of the inner sum is passed on.
        const NodeIndex node = ParseAddSubtract();
        if (tokenizer_.CurrentToken() != Token::CloseParens) throw ExpressionError("Missing close parenthesis");
        tokenizer_.NextToken();
        return node;
    }
    default:
        throw ExpressionError("Unexpected token: " + std::string(Tokenizer::NameOf(tokenizer_.CurrentToken())));
    }
}

} // namespace Tavrin::Variables::Math
