// Every curve against values worked out from the curve formulas on their own, not by running this code.
#include "framework/core/Easing.h"

#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <string>

namespace {

using Tavrin::Core::Easing;
using EaseType = Easing::EaseType;

/// The times every curve is sampled at: outside the range on both sides, its ends, its quarters and its middle.
constexpr std::array<float, 7> TIMES = {-0.5f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f};

struct CurveCase {
    const char* name;            ///< the scene-file name, in EaseType order (the row's index is its value)
    std::array<float, 7> values; ///< GetEase(type, 0, 1, t) at TIMES
};

// clang-format off
const CurveCase CURVES[] = {
    {"Linear", {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
    {"QuadIn", {0.0f, 0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f, 1.0f}},
    {"QuadOut", {0.0f, 0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f, 1.0f}},
    {"QuadInOut", {0.0f, 0.0f, 0.125f, 0.5f, 0.875f, 1.0f, 1.0f}},
    {"QuadOutIn", {0.0f, 0.0f, 0.375f, 0.5f, 0.625f, 1.0f, 1.0f}},
    {"CubicIn", {0.0f, 0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f, 1.0f}},
    {"CubicOut", {0.0f, 0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f, 1.0f}},
    {"CubicInOut", {0.0f, 0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f, 1.0f}},
    {"CubicOutIn", {0.0f, 0.0f, 0.4375f, 0.5f, 0.5625f, 1.0f, 1.0f}},
    {"QuartIn", {0.0f, 0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f, 1.0f}},
    {"QuartOut", {0.0f, 0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f, 1.0f}},
    {"QuartInOut", {0.0f, 0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f, 1.0f}},
    {"QuartOutIn", {0.0f, 0.0f, 0.46875f, 0.5f, 0.53125f, 1.0f, 1.0f}},
    {"QuintIn", {0.0f, 0.0f, 0.000976562f, 0.03125f, 0.237304688f, 1.0f, 1.0f}},
    {"QuintOut", {0.0f, 0.0f, 0.762695312f, 0.96875f, 0.999023438f, 1.0f, 1.0f}},
    {"QuintInOut", {0.0f, 0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 1.0f}},
    {"QuintOutIn", {0.0f, 0.0f, 0.484375f, 0.5f, 0.515625f, 1.0f, 1.0f}},
    {"SineIn", {0.0f, 0.0f, 0.076120467f, 0.292893219f, 0.617316568f, 1.0f, 1.0f}},
    {"SineOut", {0.0f, 0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f, 1.0f}},
    {"SineInOut", {0.0f, 0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f, 1.0f}},
    {"SineOutIn", {0.0f, 0.0f, 0.353553391f, 0.5f, 0.646446609f, 1.0f, 1.0f}},
    {"ExpoIn", {0.0f, 0.0f, 0.005524272f, 0.03125f, 0.176776695f, 1.0f, 1.0f}},
    {"ExpoOut", {0.0f, 0.0f, 0.823223305f, 0.96875f, 0.994475728f, 1.0f, 1.0f}},
    {"ExpoInOut", {0.0f, 0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 1.0f}},
    {"ExpoOutIn", {0.0f, 0.0f, 0.484375f, 0.5f, 0.515625f, 1.0f, 1.0f}},
    {"CircIn", {0.0f, 0.0f, 0.031754163f, 0.133974596f, 0.338562172f, 1.0f, 1.0f}},
    {"CircOut", {0.0f, 0.0f, 0.661437828f, 0.866025404f, 0.968245837f, 1.0f, 1.0f}},
    {"CircInOut", {0.0f, 0.0f, 0.066987298f, 0.5f, 0.933012702f, 1.0f, 1.0f}},
    {"CircOutIn", {0.0f, 0.0f, 0.433012702f, 0.5f, 0.566987298f, 1.0f, 1.0f}},
    {"ElasticIn", {0.0f, 0.0f, -0.005524272f, -0.015625f, 0.088388348f, 1.0f, 1.0f}},
    {"ElasticOut", {0.0f, 0.0f, 0.911611652f, 1.015625f, 1.005524272f, 1.0f, 1.0f}},
    {"ElasticInOut", {0.0f, 0.0f, -0.0078125f, 0.5f, 1.0078125f, 1.0f, 1.0f}},
    {"ElasticOutIn", {0.0f, 0.0f, 0.5078125f, 0.5f, 0.4921875f, 1.0f, 1.0f}},
    {"BackIn", {0.0f, 0.0f, -0.064136563f, -0.0876975f, 0.182590312f, 1.0f, 1.0f}},
    {"BackOut", {0.0f, 0.0f, 0.817409688f, 1.0876975f, 1.064136563f, 1.0f, 1.0f}},
    {"BackInOut", {0.0f, 0.0f, -0.04384875f, 0.5f, 1.04384875f, 1.0f, 1.0f}},
    {"BackOutIn", {0.0f, 0.0f, 0.54384875f, 0.5f, 0.45615125f, 1.0f, 1.0f}},
    {"BounceIn", {0.0f, 0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f, 1.0f}},
    {"BounceOut", {0.0f, 0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f, 1.0f}},
    {"BounceInOut", {0.0f, 0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f, 1.0f}},
    {"BounceOutIn", {0.0f, 0.0f, 0.3828125f, 0.5f, 0.6171875f, 1.0f, 1.0f}},
};
// clang-format on

class EasingCurve : public ::testing::TestWithParam<int> {};

// The parameter serves both as row index and as enumerator value, so a new curve needs its row at
// the same position as in EaseType.
TEST_P(EasingCurve, FollowsItsFormulaAndIsPinnedOutsideTheRange) {
    const int value = GetParam();
    const CurveCase& c = CURVES[value];
    const auto type = static_cast<EaseType>(value);
    // Compares the enumerator's registered name with the row's, so a row in the wrong place shows
    // up as a name mismatch and not just as puzzling numbers.
    EXPECT_EQ(eng::EnumOf<EaseType>().NameOf(value), c.name);
    for (std::size_t i = 0; i < TIMES.size(); ++i) {
        const float t = TIMES[i];
        const float got = Easing::GetEase(type, 0.0f, 1.0f, t);
        // The ends, what lies beyond them, and the middle of the two-part curves come out of the clamps exactly.
        const bool exact = !(t > 0.0f && t < 1.0f) || c.values[i] == 0.5f;
        // The times -0.5, 0, 1 and 1.5 are compared exactly, and so is any expected 0.5. The
        // others are allowed 2e-6, since the table holds rounded decimals and the curves are
        // computed in float.
        if (exact)
            EXPECT_EQ(got, c.values[i]) << "t = " << t;
        else
            EXPECT_NEAR(got, c.values[i], 2e-6f) << "t = " << t;
    }
}

// The range excludes its upper end, so the parameters are 0 to EASE_TYPE_COUNT - 1, and the table
// needs at least that many rows. The curve names become test names, which GoogleTest requires to
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(EveryType, EasingCurve, ::testing::Range(0, Easing::EASE_TYPE_COUNT),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(CURVES[p.param].name); });

struct RangeCase {
    const char* name;
    float from, to, t, value;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case in words
    // instead of as raw bytes.
    friend void PrintTo(const RangeCase& c, std::ostream* os) {
        *os << c.name << " from " << c.from << " to " << c.to << " at " << c.t;
    }
};

// Ranges other than 0 to 1: reversed, shifted, and the overshoots they give.
const RangeCase RANGES[] = {
    {"ExpoIn", 0.0f, 1.0f, 0.001f, 0.000983355f}, {"BackIn", 0.0f, 10.0f, 0.2f, -0.4645056f},
    {"Linear", 5.0f, 7.0f, 1.5f, 7.0f},           {"SineOut", 10.0f, -10.0f, 0.3f, 0.920190005f},
    {"ElasticOut", 2.0f, 4.0f, 0.1f, 4.5f},       {"BounceInOut", -1.0f, 1.0f, 0.8f, 0.7725f},
    {"QuadInOut", 3.0f, 1.0f, 0.25f, 2.75f},
};

class EasingRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(EasingRange, ScalesTheCurveToTheRange) {
    const RangeCase& c = GetParam();
    std::int64_t value = -1;
    // Looks the curve up by name, so these rows do not depend on the enumerator order. An unknown
    // name ends the test here, before -1 could be used as a type.
    ASSERT_TRUE(eng::EnumOf<EaseType>().Parse(c.name, value));
    EXPECT_NEAR(Easing::GetEase(static_cast<EaseType>(value), c.from, c.to, c.t), c.value, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, EasingRange, ::testing::ValuesIn(RANGES),
                         [](const ::testing::TestParamInfo<RangeCase>& p) {
                             // All four inputs go into the test name, which keeps rows with the
                             // same curve apart.
                             const RangeCase& c = p.param;
                             return test::ParamName(c.name, c.from, c.to, c.t);
                         });

// The table has 41 curves, numbered 0 to 40, so 41 is the first value past the end and -1 the last
// before the start. The range 5 to 7 makes the result telling: a fallback to `from` or to Linear
// would give 5 or 6, not 0.
TEST(Easing, ATypeOutsideTheEnumerationGivesZero) {
    EXPECT_EQ(Easing::GetEase(static_cast<EaseType>(41), 5.0f, 7.0f, 0.5f), 0.0f);
    EXPECT_EQ(Easing::GetEase(static_cast<EaseType>(-1), 5.0f, 7.0f, 0.5f), 0.0f);
}

} // namespace
