/*
 * Parses the text into the kept tree, then computes the value from that tree.
 */
#include "framework/scripting/ExpressionEvaluator.h"

#include "framework/scripting/MathParser.h"

namespace Tavrin::Variables {

float ExpressionEvaluator::Evaluate(std::string_view expression) {
    Math::Parser::Parse(expression, tree_);
    return tree_.Evaluate();
}

} // namespace Tavrin::Variables
