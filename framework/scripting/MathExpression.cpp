/*
 * Appends nodes to an expression's array and computes its value in one forward pass. Operands are
 * stored before the node that uses them, so their results already stand in values_ when that node
 * is reached, and the last slot holds the result of the whole tree.
 */
#include "framework/scripting/MathExpression.h"

#include <cassert>
#include <cstddef>
#include <type_traits>

namespace Tavrin::Variables::Math {

NodeIndex Expression::Add(const Node& node) {
    nodes.push_back(node);
    return static_cast<NodeIndex>(nodes.size() - 1);
}

float Expression::Evaluate() {
    if (nodes.empty()) return 0.0f;
    values_.resize(nodes.size());
    // For 2-3*4 the nodes are 2, 3, 4, the product and the difference, so values_ fills as 2, 3,
    // 4, 12, -10 and the result is -10.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        values_[i] = std::visit(
            [&](const auto& node) -> float {
                using T = std::decay_t<decltype(node)>;
                if constexpr (std::is_same_v<T, NodeNumber>) {
                    return node.value;
                } else if constexpr (std::is_same_v<T, NodeUnary>) {
                    assert(node.operand < i);
                    // A unary node is negated whatever its operation field holds, so a second
                    // unary operator would need a test here.
                    return -values_[node.operand];
                } else {
                    assert(node.lhs < i && node.rhs < i);
                    const float a = values_[node.lhs];
                    const float b = values_[node.rhs];
                    switch (node.operation) {
                    case Tokenizer::Token::Add:
                        return a + b;
                    case Tokenizer::Token::Subtract:
                        return a - b;
                    case Tokenizer::Token::Multiply:
                        return a * b;
                    case Tokenizer::Token::Divide:
                        return a / b;
                    default:
                        assert(false && "a binary node of a token that is no operator");
                        return 0.0f;
                    }
                }
            },
            nodes[i]);
    }
    return values_.back();
}

} // namespace Tavrin::Variables::Math
