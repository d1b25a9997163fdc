// Evaluates arbitrary bytes as an arithmetic expression, with an evaluator made for the input and with one reused
// across inputs as the math action reuses its own. Either may only fail with an ExpressionError carrying one of
// the evaluator's messages, and both must agree; a text that opens more parentheses and minus signs than the
// parser's bound before anything else must fail with the depth message; a finite value must read back from its
// own text. The math action's placeholder filling runs over the same bytes.
#include "framework/scripting/ActionVariableMath.h"
#include "framework/scripting/ExpressionError.h"
#include "framework/scripting/ExpressionEvaluator.h"
#include "framework/scripting/MathParser.h"

#include "engine/core/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using Tavrin::Variables::ExpressionError;
using Tavrin::Variables::ExpressionEvaluator;

constexpr std::string_view DEPTH_MESSAGE = "Expression nested too deeply";
constexpr std::string_view MESSAGES[] = {"Unexpected characters at end of expression",
                                         "Missing close parenthesis",
                                         "Unexpected token: ",
                                         "Unexpected character: ",
                                         "A number needs a digit: .",
                                         "Number out of range: ",
                                         DEPTH_MESSAGE,
                                         "Unknown placeholder {",
                                         "Unmatched } in the expression: ",
                                         "Unclosed { in the expression: "};

struct Outcome {
    bool failed = false;
    float value = 0.0f;
    std::string message;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

Outcome Evaluate(ExpressionEvaluator& evaluator, std::string_view text) {
    Outcome out;
    try {
        out.value = evaluator.Evaluate(text);
    } catch (const ExpressionError& e) {
        out.failed = true;
        out.message = e.what();
        bool known = false;
        for (std::string_view m : MESSAGES)
            known = known || StartsWith(out.message, m);
        if (!known) __builtin_trap();
    }
    return out;
}

bool Same(const Outcome& a, const Outcome& b) {
    if (a.failed != b.failed) return false;
    if (a.failed) return a.message == b.message;
    if (std::isnan(a.value)) return std::isnan(b.value);
    return std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

/// Whether the text begins with more than the bound of "(" and "-" (plus signs and ASCII white space between).
bool OpensTooDeep(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '-')
            ++depth;
        else if (c != '+' && c != ' ' && (c < '\t' || c > '\r'))
            break;
        if (depth > Tavrin::Variables::Math::Parser::MAX_DEPTH) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ExpressionEvaluator reused;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ExpressionEvaluator fresh;
    const Outcome first = Evaluate(fresh, text);
    if (!Same(first, Evaluate(reused, text))) __builtin_trap();
    if (OpensTooDeep(text) && !(first.failed && StartsWith(first.message, DEPTH_MESSAGE))) __builtin_trap();
    if (!first.failed && std::isfinite(first.value)) {
        const Outcome back = Evaluate(fresh, eng::FormatFloat(first.value));
        if (back.failed || back.value != first.value) __builtin_trap();
    }

    std::string filled;
    try {
        Tavrin::Variables::ActionVariableMath::FillIn(text, {3.0f, -0.5f, 1e30f}, filled);
    } catch (const ExpressionError&) {
        return 0;
    }
    (void)Evaluate(fresh, filled);
    return 0;
}
