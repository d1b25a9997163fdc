/*
 * Checks the 3D vector operations, many of them through small tables of inputs and expected
 * results. The cases gather where the plain formula breaks down: lengths near zero, squares that
 * overflow, parallel or opposite directions, and interpolation factors outside 0 to 1. Results
 * that must be returned untouched are compared exactly, and computed ones within a tolerance.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// Each component of a unit vector halfway between two axes, used as the expected value for 45
// degree results.
const float HALF_SQRT2 = std::sqrt(0.5f);

// The three cyclic pairs each give the remaining axis, and swapping the operands in the last check
// flips the sign. With up as y and forward as z, (1,0,0) x (0,1,0) = (0,0,1).
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back));
}

TEST(Vector3, NormalizeGivesZeroAtOrBelowTheThresholdAndNeverNaN) {
    struct Case {
        Vector3 in, expected;
    };
    // The first rows lie on both sides of the length threshold, with 1e-5 itself still giving zero
    // and 2e-5 giving a unit vector. For the 1e30 row each square is 1e60, far above the float
    // maximum of about 3.4e38, so the length needs a wider type or scaling.
    const Case cases[] = {
        {{1e-6f, 0.0f, 0.0f}, Vector3::zero},
        {{1e-5f, 0.0f, 0.0f}, Vector3::zero}, // length <= 1e-5
        {{math::EPSILON, 0.0f, 0.0f}, Vector3::zero},
        {Vector3::zero, Vector3::zero},
        {{2e-5f, 0.0f, 0.0f}, Vector3::right},
        {{0.0f, 3e-5f, 4e-5f}, {0.0f, 0.6f, 0.8f}},
        {{1e30f, 1e30f, 0.0f}, {HALF_SQRT2, HALF_SQRT2, 0.0f}}, // squared length overflows a float
        {{0.0f, -7.0f, 0.0f}, Vector3::down},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(test::Near(c.in.Normalized(), c.expected, 1e-6f)) << c.in;
        Vector3 v = c.in;
        v.Normalize();
        // The in-place form has to agree exactly with the one that returns a copy, including for
        // the inputs that become zero.
        EXPECT_TRUE(Vector3::ExactlyEqual(v, c.in.Normalized()));
    }
}

TEST(Vector3, AngleIsZeroForDegenerateInputsAndPreciseForSmallAngles) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // The last row is atan(1e-4), about 0.0057 degrees. Its cosine is 1 - 5e-9, which a float
    // rounds to 1.
    const Case cases[] = {
        {Vector3::zero, Vector3::forward, 0.0f},
        {{1e-8f, 0.0f, 0.0f}, {0.0f, 1e-8f, 0.0f}, 0.0f},  // sqrt(|a|²|b|²) = 1e-16 < 1e-15
        {{1e-7f, 0.0f, 0.0f}, {0.0f, 1e-7f, 0.0f}, 90.0f}, // 1e-14: still measurable
        {Vector3::right, Vector3::left, 180.0f},
        {Vector3::right, {1.0f, 1.0f, 0.0f}, 45.0f},
        {Vector3::forward, {0.0f, 1e-4f, 1.0f}, 0.00572958f}, // acos of the float dot would read 0 here
    };
    // The tolerance grows with the angle and keeps a floor for zero: 1e-5 at 0 degrees, about
    // 1.8e-3 at 180.
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, c.expected * 1e-5f + 1e-5f) << c.from << c.to;
}

// The sign depends on the axis as well as on the turn, so the same quarter turn is +90 about up
// and -90 about down.
TEST(Vector3, SignedAngleIsPositiveClockwiseAboutTheAxis) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f);
}

TEST(Vector3, SlerpTurnsTheDirectionAndInterpolatesTheLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Halfway between lengths 2 and 4 is 3, and a direction at 45 degrees spreads it evenly over x
    // and z.
    const float third = 3.0f * HALF_SQRT2;
    // Direction and length are interpolated apart from each other. Parallel, opposite and zero
    // inputs leave no plane of rotation to derive from the two vectors, so each of them needs its
    // own branch.
    const Case cases[] = {
        {Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f, {third, 0.0f, third}},    // 45 degrees, length 3
        {Vector3::right * 2.0f, Vector3::forward * 4.0f, 1.5f, Vector3::forward * 4.0f}, // t clamped
        {Vector3::right * 2.0f, Vector3::forward * 4.0f, -1.0f, Vector3::right * 2.0f},
        {Vector3::right, Vector3::right * 3.0f, 0.5f, Vector3::right * 2.0f},  // parallel
        {Vector3::right, Vector3::left * 3.0f, 0.5f, Vector3::forward * 2.0f}, // opposite: via Cross(a, up)
        {Vector3::up, Vector3::down * 3.0f, 0.5f, Vector3::back * 2.0f},       // vertical: via Cross(a, right)
        {Vector3::zero, Vector3::right * 2.0f, 0.5f, Vector3::right},          // degenerate: linear
    };
    for (const Case& c : cases)
        EXPECT_TRUE(test::Near(Vector3::Slerp(c.a, c.b, c.t), c.expected, 1e-5f)) << c.a << c.b << c.t;
}

TEST(Vector3, SlerpOfOppositeVectorsStaysPerpendicularOnTheWay) {
    const Vector3 a{1.0f, 2.0f, -0.5f};
    // Halfway through a 180 degree turn the result stands at a right angle to `a`. Both ends have
    // the same length, so the length must not dip on the way, as it would to zero with a linear
    // blend.
    const Vector3 mid = Vector3::Slerp(a, -a, 0.5f);
    EXPECT_NEAR(mid.Magnitude(), a.Magnitude(), 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, a), 0.0f, 1e-5f);
    EXPECT_TRUE(test::Near(Vector3::Slerp(a, -a, 1.0f), -a, 1e-5f));
}

TEST(Vector3, SlerpUnclampedExtrapolatesTheTurn) {
    // Twice the 90 degrees from right to forward is 180, which ends at left.
    EXPECT_TRUE(test::Near(Vector3::SlerpUnclamped(Vector3::right, Vector3::forward, 2.0f), Vector3::left, 1e-6f));
}

TEST(Vector3, RotateTowardsLimitsTurnAndLengthChange) {
    const float quarter = math::PI / 4.0f;
    // The turn is limited to 45 of the 90 degrees, and a length change of 0 keeps the unit length.
    EXPECT_TRUE(test::Near(Vector3::RotateTowards(Vector3::forward, Vector3::right, quarter, 0.0f),
                           {HALF_SQRT2, 0.0f, HALF_SQRT2}, 1e-6f));
    // A limit of 10 radians is more than the 90 degrees needed, so the turn stops at the target
    // direction instead of passing it. The length may change by 1 and goes from 1 to 2, short of
    // the target's 3.
    EXPECT_TRUE(test::Near(Vector3::RotateTowards(Vector3::forward, Vector3::right * 3.0f, 10.0f, 1.0f),
                           Vector3::right * 2.0f, 1e-6f));
    // Opposite: turns about the fixed perpendicular Cross(forward, up) = left.
    EXPECT_TRUE(test::Near(Vector3::RotateTowards(Vector3::forward, Vector3::back, math::PI / 2.0f, 0.0f),
                           Vector3::left, 1e-6f));
    // Parallel: only the length moves.
    EXPECT_TRUE(
        test::Near(Vector3::RotateTowards(Vector3::up, Vector3::up * 5.0f, 1.0f, 1.5f), Vector3::up * 2.5f, 1e-6f));
}

TEST(Vector3, MoveAndClamp) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(test::Near(Vector3::MoveTowards(Vector3::zero, {0.0f, 0.0f, 10.0f}, 4.0f), {0.0f, 0.0f, 4.0f}, 0.0f));
    // A step longer than the distance must land on the target itself, hence the exact comparison.
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::MoveTowards(Vector3::zero, a, 100.0f), a));
    // The length 10 is cut to 5, which halves each component.
    EXPECT_TRUE(test::Near(Vector3::ClampMagnitude({0.0f, 6.0f, 8.0f}, 5.0f), {0.0f, 3.0f, 4.0f}, 1e-6f));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::ClampMagnitude(a, 100.0f), a));
    // The factor 2 is clamped to 1 here and ends at `a`; the unclamped form below goes on to twice
    // that.
    EXPECT_TRUE(test::Near(Vector3::Lerp(Vector3::zero, a, 2.0f), a, 0.0f));
    EXPECT_TRUE(test::Near(Vector3::LerpUnclamped(Vector3::zero, a, 2.0f), a * 2.0f, 0.0f));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Scale(a, {2.0f, 0.5f, -1.0f}), {2.0f, 1.0f, -3.0f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Min(a, {0.0f, 5.0f, 3.0f}), {0.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Max(a, {0.0f, 5.0f, 3.0f}), {1.0f, 5.0f, 3.0f}));
}

TEST(Vector3, ReflectAndProject) {
    EXPECT_TRUE(test::Near(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up), {1.0f, 1.0f, 0.0f}, 0.0f));
    // The axis need not be a unit vector: 4 * 10 / 100 = 0.4, and 0.4 times the axis gives y = 4.
    EXPECT_TRUE(test::Near(Vector3::Project({3.0f, 4.0f, 5.0f}, Vector3::up * 10.0f), {0.0f, 4.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(test::Near(Vector3::ProjectOnPlane({3.0f, 4.0f, 5.0f}, Vector3::up), {3.0f, 0.0f, 5.0f}, 1e-6f));
    // A zero normal projects to zero instead of dividing by zero.
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3::Project({3.0f, 4.0f, 5.0f}, Vector3::zero), Vector3::zero));
}

TEST(Vector3, EqualityIsApproximateAndExactlyEqualIsNot) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    const Vector3 nudged = a + Vector3{1e-6f, 0.0f, 0.0f}; // |d|² about 1e-12
    EXPECT_TRUE(a == nudged);
    EXPECT_FALSE(Vector3::ExactlyEqual(a, nudged));
    EXPECT_TRUE(a != a + Vector3(0.0f, 1e-4f, 0.0f)); // |d|² = 1e-8 > 1e-10
    // Exact equality compares values, not bits, so negative zero equals zero.
    EXPECT_TRUE(Vector3::ExactlyEqual(Vector3(0.0f, -0.0f, 0.0f), Vector3::zero));
}

} // namespace
} // namespace eng
