/*
 * Checks the conversion between numbers and text. Floats are written as the shortest plain decimal
 * that reads back to the same value, without an exponent however large or small they are. The
 * tests combine fixed tables, a large random round trip and a list of texts the parser must
 * refuse.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace eng {
namespace {

TEST(FormatFloat, ShortestPlainDecimal) {
    struct Case {
        float v;
        const char* text;
    };
    // Negative zero keeps its sign, while NaN loses it. Past the digits needed to identify a
    // value, large numbers are filled up with zeros, as the largest float shows.
    const Case cases[] = {
        {49.0f, "49"},
        {0.1f, "0.1"},
        {-0.5f, "-0.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-6f, "0.000001"},
        {16777216.0f, "16777216"},
        {123456.79f, "123456.79"},
        {1.5e10f, "15000000000"},
        {std::numeric_limits<float>::max(), "340282350000000000000000000000000000000"},
        {std::numeric_limits<float>::denorm_min(), "0.000000000000000000000000000000000000000000001"},
        {-std::numeric_limits<float>::denorm_min(), "-0.000000000000000000000000000000000000000000001"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.v), c.text) << "for " << c.text;
}

TEST(FormatFloat, ReadsBackToTheSameFloat) {
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        std::uint32_t bits = rng();
        float v;
        // Random bit patterns spread over all exponents, including subnormal values, which random
        // numbers from a range would hardly reach.
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaN are left out, about one pattern in 256. They are covered by the table
        // above.
        if (!std::isfinite(v)) continue;
        std::string text = FormatFloat(v);
        ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        float back = std::strtof(text.c_str(), nullptr);
        std::uint32_t backBits;
        std::memcpy(&backBits, &back, sizeof back);
        // Comparing bits rather than values also catches a lost minus sign on zero, since -0 == 0.
        ASSERT_EQ(backBits, bits) << text;
    }
}

} // namespace
} // namespace eng

namespace {

TEST(ParseFloatTest, ReadsBackWhatFormatFloatWritesAndRejectsJunk) {
    for (float v : {0.0f, 49.0f, 0.1f, -0.5f, 1e-7f, 3.4028235e38f, 1.401298e-45f, 123456.79f}) {
        auto back = eng::ParseFloat(eng::FormatFloat(v));
        ASSERT_TRUE(back.has_value()) << v;
        EXPECT_EQ(*back, v);
    }
    // A leading plus sign is accepted.
    EXPECT_EQ(eng::ParseFloat("+2.5"), 2.5f);
    // The whole text has to be a number: spaces on either side or trailing letters make it fail.
    for (const char* bad : {"", "abc", "1.5x", " 1", "1 ", "--1"})
        EXPECT_FALSE(eng::ParseFloat(bad).has_value()) << bad;
}

} // namespace

namespace {

// The numbers the game and its scripts show as text: counts, levels, cursors and the values of settings.
TEST(NumberTextTest, ShownValues) {
    struct FloatCase {
        float v;
        const char* text;
    };
    // 1e7 and 1e-7 are included because common float formatting would switch to an exponent for
    // values like these.
    const FloatCase floats[] = {{50.0f, "50"},   {49.0f, "49"},   {0.0f, "0"},        {7.0f, "7"},
                                {3.5f, "3.5"},   {2.7f, "2.7"},   {-0.5f, "-0.5"},    {-1.0f, "-1"},
                                {0.94f, "0.94"}, {100.0f, "100"}, {1e7f, "10000000"}, {1e-7f, "0.0000001"},
                                {0.3f, "0.3"}};
    for (const FloatCase& c : floats)
        EXPECT_EQ(eng::FormatFloat(c.v), c.text) << c.text;
    struct IntCase {
        std::int64_t v;
        const char* text;
    };
    // The smallest 64-bit integer has no positive counterpart, so code that negates before writing
    // digits would overflow on it.
    const IntCase ints[] = {{0, "0"},
                            {49, "49"},
                            {-1, "-1"},
                            {2147483647, "2147483647"},
                            {-5000000000, "-5000000000"},
                            {INT64_MIN, "-9223372036854775808"}};
    for (const IntCase& c : ints)
        EXPECT_EQ(eng::FormatInteger(c.v), c.text) << c.text;
}

} // namespace
