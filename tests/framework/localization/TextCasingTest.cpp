/*
 * Checks how a stored text becomes the shown one. Each row sets a casing rule on a LocString and
 * passes a text to PostProcessContent(), which first turns the escapes for line breaks and quotes
 * into real characters and then applies the rule code point by code point. Neither a World nor a
 * database is needed, so the tests use plain gtest fixtures.
 */
#include "framework/localization/LocString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tavrin::Localization::LocString;
using PostProcess = LocString::PostProcess;

struct CaseRow {
    const char* name;
    PostProcess rule;
    // Raw literals keep the backslashes, so the code under test sees the escapes themselves. The
    // malformed row splits its literal after \xff because b is a hex digit and would otherwise be
    // read as part of the escape.
    const char* text;
    const char* shown;
};

void PrintTo(const CaseRow& row, std::ostream* os) {
    *os << row.name;
}

// Simple case mappings, one code point each: ß has no one-letter capital, the Turkish İ lowers to a plain i, a
// final capital sigma lowers to σ, and ǆ's title case is ǅ.
const CaseRow ROWS[] = {
    {"NoneTurnsEscapesIntoBreaksAndQuotes", PostProcess::None, R"(one\ntwo \"three\")", "one\ntwo \"three\""},
    {"NoneLeavesTheCase", PostProcess::None, "hELLO", "hELLO"},
    {"FirstUppercaseSkipsDigitsAndBlanks", PostProcess::FirstUppercase, "42 apples and pears", "42 Apples and pears"},
    {"FirstUppercaseCyrillic", PostProcess::FirstUppercase, "  ёлка горит", "  Ёлка горит"},
    {"FirstUppercaseAfterPunctuation", PostProcess::FirstUppercase, "¿qué tal?", "¿Qué tal?"},
    {"FirstUppercaseWithoutLettersIsUnchanged", PostProcess::FirstUppercase, "123 !!", "123 !!"},
    {"FirstUppercaseKeepsSharpS", PostProcess::FirstUppercase, "ßtraße", "ßtraße"},
    {"TitleCaseKeepsAllCapitalWords", PostProcess::TitleCase, "the QUICK brown fox", "The QUICK Brown Fox"},
    {"TitleCaseLowersTheRest", PostProcess::TitleCase, "hELLO wORLD", "Hello World"},
    {"TitleCaseCyrillic", PostProcess::TitleCase, "привет МИР и всё", "Привет МИР И Всё"},
    {"TitleCaseGreek", PostProcess::TitleCase, "γεια σου ΚΟΣΜΕ", "Γεια Σου ΚΟΣΜΕ"},
    {"TitleCaseSharpSStays", PostProcess::TitleCase, "straße", "Straße"},
    {"TitleCaseApostropheInsideAWord", PostProcess::TitleCase, "don't stop", "Don't Stop"},
    {"TitleCaseHyphenSeparatesWords", PostProcess::TitleCase, "well-known", "Well-Known"},
    {"TitleCaseDigitsBelongToTheWord", PostProcess::TitleCase, "2nd place", "2Nd Place"},
    {"TitleCaseUsesTitleForms", PostProcess::TitleCase, "ǆungla", "ǅungla"},
    {"TitleCaseDottedCapitalIStays", PostProcess::TitleCase, "istanbul İZMİR", "Istanbul İZMİR"},
    {"TitleCaseAfterALineBreak", PostProcess::TitleCase, R"(first\nsecond)", "First\nSecond"},
    {"AllUppercaseSharpSStays", PostProcess::AllUppercase, "straße", "STRAßE"},
    {"AllUppercaseCyrillic", PostProcess::AllUppercase, "привет, мир", "ПРИВЕТ, МИР"},
    {"AllUppercaseGreekKeepsTonos", PostProcess::AllUppercase, "μηνύματα", "ΜΗΝΎΜΑΤΑ"},
    {"AllUppercaseDotlessI", PostProcess::AllUppercase, "ıi", "II"},
    {"AllLowercaseFinalSigmaNoContext", PostProcess::AllLowercase, "ΟΔΟΣ", "οδοσ"},
    {"AllLowercaseDottedCapitalI", PostProcess::AllLowercase, "İSTANBUL", "istanbul"},
    {"AllLowercaseCyrillic", PostProcess::AllLowercase, "ПРИВЕТ", "привет"},
    {"MalformedBytesAreKept", PostProcess::AllUppercase,
     "a\xff"
     "b",
     "A\xff"
     "B"},
};

class TextCasingTest : public ::testing::TestWithParam<CaseRow> {};

TEST_P(TextCasingTest, TheShownTextIsCasedPerCodePoint) {
    LocString text(GetParam().text);
    text.postProcess = GetParam().rule;
    // The rule comes from the LocString and the text from the argument. Escapes have to be
    // resolved before casing: in first\nsecond the n would otherwise count as a letter of the
    // text, and the result could not be First, a break and Second.
    EXPECT_EQ(text.PostProcessContent(GetParam().text), GetParam().shown);
}

// The row names become test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, TextCasingTest, ::testing::ValuesIn(ROWS),
                         [](const auto& p) { return std::string(p.param.name); });

// AllUppercase is set so that the casing path, not just the plain one, meets a text without a
// first character.
TEST(TextCasingEmptyTest, AnEmptyTextComesBackEmpty) {
    LocString text;
    text.postProcess = PostProcess::AllUppercase;
    EXPECT_EQ(text.PostProcessContent(""), "");
}

} // namespace
