/*
 * Pins the scalar float helpers at the inputs where they are easiest to break: NaN, signed zero,
 * inverted ranges, exact halves, int overflow and angles that cross 0. Expected values are worked
 * by hand and mostly compared with EXPECT_EQ, so a changed rounding mode or a swapped comparison
 * fails even when the result is still close. The tests share just the NaN constant and do not
 * depend on each other.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace eng::math {
namespace {

// NaN is unequal even to itself, so results are tested with std::isnan; EXPECT_EQ against this
// constant would fail even for a correct result.
const float NAN_F = std::nanf("");

TEST(Mathf, EpsilonIsTheSmallestDenormal) {
    EXPECT_EQ(EPSILON, 1.401298e-45f);
    EXPECT_GT(EPSILON, 0.0f);
    // Half of the smallest denormal is a tie between 0 and EPSILON, and round-to-even picks 0.
    EXPECT_EQ(EPSILON / 2.0f, 0.0f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitudeAndFloorsAtEightDenormals) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The seventh row has opposite signs but is only 3 + 4 = 7 denormals apart, under the floor of
    // 8.
    const Case cases[] = {
        {1.0f, 1.0f + 1.2e-7f, true},  // one ulp apart
        {1.0f, 1.00001f, false},       // 1e-5 relative is too far
        {1e6f, 1e6f + 0.5f, true},     // tolerance grows with magnitude: 1e-6 * 1e6 = 1
        {1e6f, 1e6f + 2.0f, false},    //
        {0.0f, EPSILON * 7.0f, true},  // denormals: the absolute floor is 8 * EPSILON...
        {0.0f, EPSILON * 8.0f, false}, // ...and the compare is strict
        {-EPSILON * 3, EPSILON * 4, true},
        {0.0f, -0.0f, true},
        {0.0f, 1e-30f, false}, // tiny but far above the denormal floor
        {NAN_F, NAN_F, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Mathf, MinMaxClampHaveFixedNaNAndInvertedRangeResults) {
    EXPECT_EQ(Min(NAN_F, 1.0f), 1.0f); // a < b is false, so b
    EXPECT_TRUE(std::isnan(Min(1.0f, NAN_F)));
    EXPECT_EQ(Max(NAN_F, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(Max(1.0f, NAN_F)));
    // Both range comparisons are false for NaN, so the value passes through unclamped.
    EXPECT_TRUE(std::isnan(Clamp(NAN_F, 0.0f, 1.0f)));
    EXPECT_EQ(Clamp(2.0f, 3.0f, 1.0f), 3.0f); // lo > hi: below lo gives lo...
    EXPECT_EQ(Clamp(5.0f, 3.0f, 1.0f), 1.0f); // ...anything else hi
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Clamp(7, 0, 5), 5);
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    // -0.0f compares equal to 0, so the result is 1; reading the sign bit instead would give -1.
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(-2.0f), -1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
}

TEST(Mathf, RoundsHalfToEven) {
    struct Case {
        float in, expected;
    };
    // 8388609 is 2^23 + 1, where floats have no fraction bits: rounding by adding 0.5 and flooring
    // would tie to 8388610.
    const Case cases[] = {
        {2.5f, 2.0f},   {3.5f, 4.0f},       {-2.5f, -2.0f},
        {-3.5f, -4.0f}, {0.5f, 0.0f},       {1.5f, 2.0f},
        {-0.5f, 0.0f},  {2.4999998f, 2.0f}, {2.5000002f, 3.0f},
        {-1.7f, -2.0f}, {1e9f, 1e9f},       {8388609.0f, 8388609.0f}, // odd integers above 2^23 stay as they are
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.in), c.expected) << c.in;
        EXPECT_EQ(RoundToInt(c.in), static_cast<int>(c.expected)) << c.in;
    }
}

TEST(Mathf, IntConversionsSaturateAndMapNaNToZero) {
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(CeilToInt(-0.5f), 0);
    EXPECT_EQ(CeilToInt(1.0001f), 2);
    // Casting an out-of-range float to int is undefined behaviour in C++, so the limits have to be
    // applied before the cast.
    EXPECT_EQ(RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(FloorToInt(-1e10f), INT_MIN);
    EXPECT_EQ(RoundToInt(NAN_F), 0);
}

TEST(Mathf, InterpolationClampsWhereDocumented) {
    EXPECT_EQ(Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends would divide by zero; the answer is 0 whatever the value.
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f); // 3t² - 2t³
    EXPECT_EQ(SmoothStep(0.0f, 1.0f, 2.0f), 1.0f);
}

TEST(Mathf, MoveTowardsStopsAtTargetAndNegativeDeltaMovesAway) {
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    // The result takes the sign of the length: -1 + 360 = 359, where std::fmod would give -1.
    EXPECT_EQ(Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_EQ(Repeat(725.0f, 360.0f), 5.0f);
    // The wave rises from 0 to 2 and falls back with period 4, so 3 gives 4 - 3 = 1, and -1 wraps
    // to 3 and also gives 1.
    EXPECT_EQ(PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_EQ(PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_EQ(PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(Mathf, AnglesGoTheShortWayAcrossZero) {
    EXPECT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_EQ(DeltaAngle(0.0f, 180.0f), 180.0f);
    // The range is (-180, 180], so a half turn reads as +180 in either direction.
    EXPECT_EQ(DeltaAngle(0.0f, -180.0f), 180.0f);
    EXPECT_EQ(DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f); // not wrapped
    EXPECT_EQ(LerpAngle(350.0f, 10.0f, 2.0f), 10.0f + 360.0f);
    EXPECT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f); // the target itself, not 370
}

TEST(Mathf, DegreeRadianConversion) {
    EXPECT_FLOAT_EQ(Deg2Rad(180.0f), PI);
    EXPECT_FLOAT_EQ(Rad2Deg(PI / 2.0f), 90.0f);
}

} // namespace
} // namespace eng::math
