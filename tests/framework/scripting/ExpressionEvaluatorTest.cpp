// The arithmetic evaluator on its own: precedence, associativity, 32-bit arithmetic, every failure message, and
// texts built to exhaust a recursive parser.
#include "framework/scripting/ExpressionEvaluator.h"
#include "framework/scripting/ExpressionError.h"
#include "framework/scripting/MathParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Tavrin::Variables::ExpressionError;
using Tavrin::Variables::ExpressionEvaluator;
using Tavrin::Variables::Math::Parser;

// Runs arithmetic texts through an ExpressionEvaluator and compares the float or the failure
// message it gives. Evaluate turns a thrown ExpressionError into an Outcome, so successes and
// failures can both be listed in tables and compared as plain data. Each table test keeps one
// evaluator for all its rows, so a row also runs on whatever state the rows before it left. The
// nesting tests take their bound from Parser::MAX_DEPTH and go far past it, where unbounded
// recursion would crash instead of failing an expectation.
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr const char* DEPTH = "Expression nested too deeply";

/// The value, or the failure's message.
struct Outcome {
    bool failed = false;
    float value = 0.0f;
    std::string message;
};

// Catches ExpressionError alone; another exception type leaves the helper and fails the test
// through gtest.
Outcome Evaluate(ExpressionEvaluator& evaluator, const std::string& text) {
    try {
        return {false, evaluator.Evaluate(text), {}};
    } catch (const ExpressionError& e) {
        return {true, 0.0f, e.what()};
    }
}

// n must not be negative: the cast to size_t would turn it into a huge length.
std::string Repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

void ExpectValue(const Outcome& got, float want) {
    // A fatal assertion returns from this helper alone, so the calling loop still goes on to its
    // next row.
    ASSERT_FALSE(got.failed) << got.message;
    // NaN is unequal to itself, so EXPECT_EQ could not match it; other values, infinities
    // included, must match exactly, without tolerance.
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got.value)) << got.value;
    else
        EXPECT_EQ(got.value, want);
}

TEST(ExpressionEvaluatorTest, ValuesFollowTheGrammarIn32BitArithmetic) {
    struct Case {
        const char* text;
        float value;
    };
    // The subtraction and division rows tell the grouping apart: (8 - 3) - 2 is 3 where 8 - (3 -
    // 2) would be 7. The literal with the ideographic space is split before its 2 because a hex
    // escape takes in all hex digits that follow, so \x80 and 2 would otherwise merge.
    const Case cases[] = {
        {"1 + 2 * 3", 7.0f},
        {"(1 + 2) * 3", 9.0f},
        {"8 - 3 - 2", 3.0f},
        {"8 / 4 / 2", 1.0f},
        {"2 * -3", -6.0f},
        {"-2 * -2", 4.0f},
        {"--4", 4.0f},
        {"+-+4", -4.0f},
        {"-(2 - 5)", 3.0f},
        {" \t1.5\r\n", 1.5f},
        {".5 + 5.", 5.5f},
        {"1\xC2\xA0+\xE3\x80\x80"
         "2",
         3.0f},                            // no-break and ideographic spaces are white space too
        {"16777216 + 1 - 16777216", 0.0f}, // float sums: 2^24 + 1 rounds back to 2^24
        {"0.1 * 3", 0.1f * 3.0f},
        {"100000000000000000000000000000000000000", 1e38f},
        {"1 / 0", INF},
        {"-1 / 0", -INF},
        {"0 / 0", NOT_A_NUMBER},
    };
    ExpressionEvaluator evaluator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectValue(Evaluate(evaluator, c.text), c.value);
    }
}

TEST(ExpressionEvaluatorTest, TextsItCannotReadFailWithTheirMessage) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The texts are std::string because one holds a NUL, which a plain C string would end at. The
    // long numbers exceed the largest float, about 3.4e38: 1 with 39 zeros is 1e39 and is quoted
    // whole, while the one with 45 zeros is cut short with dots.
    const Case cases[] = {
        {"2 3", "Unexpected characters at end of expression"},
        {"1.5.2", "Unexpected characters at end of expression"}, // the second point starts the number .2
        {"(1 + 2", "Missing close parenthesis"},
        {"((1)", "Missing close parenthesis"},
        {"", "Unexpected token: EOF"},
        {"   ", "Unexpected token: EOF"},
        {"1 +", "Unexpected token: EOF"},
        {"* 3", "Unexpected token: Multiply"},
        {"1 + / 2", "Unexpected token: Divide"},
        {")", "Unexpected token: CloseParens"},
        {"()", "Unexpected token: CloseParens"},
        {"2 $ 3", "Unexpected character: $"},
        {"1e5", "Unexpected character: e"},
        {"nan", "Unexpected character: n"},
        {"2 \xC3\x97 3", "Unexpected character: \xC3\x97"},      // a whole UTF-8 character is shown
        {"2 \xFF", "Unexpected character: \xEF\xBF\xBD"},        // a malformed byte as the replacement character
        {std::string("1\0", 2), "Unexpected character: U+0000"}, // control characters by their code
        {".", "A number needs a digit: ."},
        {"1 + .", "A number needs a digit: ."},
        {"1" + Repeat('0', 39), "Number out of range: 1000000000000000000000000000000000000000"},
        {"1" + Repeat('0', 45), "Number out of range: 1000000000000000000000000000000000000000..."},
    };
    ExpressionEvaluator evaluator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome got = Evaluate(evaluator, c.text);
        EXPECT_TRUE(got.failed) << got.value;
        EXPECT_EQ(got.message, c.message);
    }
}

TEST(ExpressionEvaluatorTest, NestingIsBoundedSoNoTextExhaustsTheStack) {
    const int deepest = Parser::MAX_DEPTH;
    struct Case {
        const char* name;
        std::string text;
        bool fails; // with the depth message; otherwise the value is 4
    };
    // The sign row at the bound yields 4 only while MAX_DEPTH is even; an odd bound would give -4.
    // Unclosed parentheses past the bound must report depth, not the missing parenthesis, so the
    // limit has to strike on the way in.
    const Case cases[] = {
        {"parentheses at the bound", Repeat('(', deepest) + "4" + Repeat(')', deepest), false},
        {"parentheses past the bound", Repeat('(', deepest + 1) + "4" + Repeat(')', deepest + 1), true},
        {"minus signs at the bound", Repeat('-', deepest) + "4", false}, // an even count
        {"minus signs past the bound", Repeat('-', deepest + 2) + "4", true},
        {"10^5 parentheses", Repeat('(', 100000) + "4" + Repeat(')', 100000), true},
        {"10^5 unclosed parentheses", Repeat('(', 100000), true},
        {"10^5 minus signs", Repeat('-', 100000) + "4", true},
        {"10^5 plus signs cost no depth", Repeat('+', 100000) + "4", false},
    };
    ExpressionEvaluator evaluator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = Evaluate(evaluator, c.text);
        if (c.fails) {
            EXPECT_TRUE(got.failed);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the message may go on after DEPTH.
            EXPECT_EQ(got.message.rfind(DEPTH, 0), 0u) << got.message;
        } else {
            ExpectValue(got, 4.0f);
        }
    }
}

TEST(ExpressionEvaluatorTest, ALongSumIsEvaluatedWithoutRecursion) {
    // 10^6 terms make a chain of binary nodes as deep as the sum is long.
    std::string text = "1";
    // Starts at 1 because the text already holds one term. The partial sums stay below 2^24, so
    // each is exact in a float and the total can be compared exactly.
    for (int i = 1; i < 1000000; ++i)
        text += "+1";
    ExpressionEvaluator evaluator;
    ExpectValue(Evaluate(evaluator, text), 1000000.0f);
}

TEST(ExpressionEvaluatorTest, AFailureLeavesTheEvaluatorUsable) {
    ExpressionEvaluator evaluator;
    EXPECT_TRUE(Evaluate(evaluator, "(1 + 2").failed);
    // Whether depth or the early end stops this text depends on the bound, so only the failure is
    // checked, not its message.
    EXPECT_TRUE(Evaluate(evaluator, Repeat('(', 1000)).failed);
    ExpectValue(Evaluate(evaluator, "6 / 4"), 1.5f);
}

} // namespace
