#pragma once

#include "framework/scripting/MathTokenizer.h"

#include <cstdint>
#include <variant>

namespace Tavrin::Variables::Math {

/// Where a node sits in its Expression's node array.
using NodeIndex = std::uint32_t;

/// A number read from the text.
struct NodeNumber {
    float value = 0.0f;
};

/// A negation of one operand (a unary plus makes no node).
struct NodeUnary {
    Tokenizer::Token operation = Tokenizer::Token::Subtract;
    NodeIndex operand = 0;
};

/// Two operands and Add, Subtract, Multiply or Divide.
struct NodeBinary {
    Tokenizer::Token operation = Tokenizer::Token::Add;
    NodeIndex lhs = 0;
    NodeIndex rhs = 0;
};

/// One node of an expression tree; its operands are earlier entries of the same array.
using Node = std::variant<NodeNumber, NodeUnary, NodeBinary>;

} // namespace Tavrin::Variables::Math
