#pragma once

#include "framework/scripting/MathNode.h"

#include <vector>

namespace Tavrin::Variables::Math {

/// An expression tree kept as one array in the order the parser made its nodes: every node's operands come
/// before it and the root is last. Evaluating is one pass over the array, so neither a long sum (a deep chain
/// of binary nodes) nor destroying the tree recurses. Reused, it allocates only when a tree outgrows it.
class Expression {
public:
    /// The nodes, root last; empty before anything was parsed.
    std::vector<Node> nodes;

    /// Drops the nodes, keeping the memory.
    void Clear() { nodes.clear(); }
    /// Appends a node and gives its index.
    NodeIndex Add(const Node& node);
    /// The root's value in 32-bit float arithmetic (division by zero gives an infinity or not-a-number); 0 for
    /// an empty tree.
    float Evaluate();

private:
    std::vector<float> values_;
};

} // namespace Tavrin::Variables::Math
