/*
 * Checks quaternion construction, conversion and interpolation in a left-handed frame with right,
 * up and forward as x, y and z. Because q and -q are the same rotation, and several Euler triples
 * can be too, most checks compare what a rotation does to the axes through test::SameRotation or
 * test::Near. Exact comparison is kept for results that must be returned untouched, such as the
 * identity fallbacks. Two parameterised suites, for Euler read-back and for LookRotation, feed
 * tables of cases into one test body each.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace eng {
namespace {

// Sine and cosine of 45 degrees: the nonzero components of a 90 degree rotation about an axis, and
// of a unit vector halfway between two axes.
const float HALF_SQRT2 = std::sqrt(0.5f);

TEST(Quaternion, PositiveAnglesFollowTheLeftHandRule) {
    EXPECT_TRUE(test::Near(Quaternion::AngleAxis(90.0f, Vector3::up) * Vector3::forward, Vector3::right, 1e-6f));
    // Positive pitch tips forward downwards, so looking up takes a negative pitch.
    EXPECT_TRUE(test::Near(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward, Vector3::down, 1e-6f));
    EXPECT_TRUE(test::Near(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right, Vector3::up, 1e-6f));
}

TEST(Quaternion, EulerComposesRollThenPitchThenYawAboutFixedAxes) {
    // The rightmost factor acts first: roll 45 about z, then pitch 30 about x, then yaw 60 about
    // y. The Euler arguments are in x, y, z order, which is not the order of application.
    const Quaternion composed = Quaternion::AngleAxis(60.0f, Vector3::up) *
                                Quaternion::AngleAxis(30.0f, Vector3::right) *
                                Quaternion::AngleAxis(45.0f, Vector3::forward);
    EXPECT_TRUE(test::SameRotation(Quaternion::Euler(30.0f, 60.0f, 45.0f), composed, 1e-6f));
    EXPECT_TRUE(test::SameRotation(Quaternion::Euler(Vector3{30.0f, 60.0f, 45.0f}), composed, 1e-6f));
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right);
    // Pitch first takes forward to down, which yaw leaves alone; yaw first takes it to right, which pitch
    // leaves alone.
    EXPECT_TRUE(test::Near((yaw * pitch) * Vector3::forward, Vector3::down, 1e-6f));
    EXPECT_TRUE(test::Near((pitch * yaw) * Vector3::forward, Vector3::right, 1e-6f));
    EXPECT_TRUE(test::SameRotation(yaw * Quaternion::Inverse(yaw), Quaternion::identity, 1e-6f));
}

struct EulerCase {
    Vector3 in;
    std::optional<Vector3> expected; // nullopt where only the rotation is defined (near gimbal lock)
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EulerCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "Euler" << c.in;
}

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInRangeAndRebuildsTheSameRotation) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
        // Each angle must lie in [0, 360); the upper bound is strict because 360 has to read back
        // as 0.
        EXPECT_GE(e[i], 0.0f) << e;
        EXPECT_LT(e[i], 360.0f) << e;
    }
    // The angles may differ from the input, as (120, 0, 0) reads back as (60, 180, 180), but the
    // rotation they rebuild may not.
    EXPECT_TRUE(test::SameRotation(Quaternion::Euler(e), q, 2e-6f)) << c.in << " read back as " << e;
    if (c.expected) {
        EXPECT_TRUE(test::Near(e, *c.expected, 2e-4f)) << c.in;
    }
}

// The gimbal lock rows follow from wrapping into [0, 360): at pitch 90, yaw 10 and roll 40 give 10
// - 40 = -30, read as 330; at -90, yaw 200 and roll 300 give 500, read as 140. Pitch 450 is 90
// again, so yaw 0 and roll 75 give -75, read as 285.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTrip,
    ::testing::Values(EulerCase{{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}},
                      EulerCase{{30.0f, 45.0f, 60.0f}, Vector3{30.0f, 45.0f, 60.0f}},
                      EulerCase{{-30.0f, -45.0f, -60.0f}, Vector3{330.0f, 315.0f, 300.0f}},
                      EulerCase{{10.0f, 370.0f, 725.0f}, Vector3{10.0f, 10.0f, 5.0f}},
                      // Pitch past 90 reads back as the equivalent pitch within [-90, 90].
                      EulerCase{{120.0f, 0.0f, 0.0f}, Vector3{60.0f, 180.0f, 180.0f}},
                      EulerCase{{180.0f, 0.0f, 0.0f}, Vector3{0.0f, 180.0f, 180.0f}},
                      EulerCase{{0.0f, 0.0f, 180.0f}, Vector3{0.0f, 0.0f, 180.0f}},
                      // Gimbal lock: roll becomes 0; at +90 yaw takes yaw - roll, at -90 yaw + roll.
                      EulerCase{{90.0f, 0.0f, 0.0f}, Vector3{90.0f, 0.0f, 0.0f}},
                      EulerCase{{90.0f, 30.0f, 0.0f}, Vector3{90.0f, 30.0f, 0.0f}},
                      EulerCase{{90.0f, 30.0f, 20.0f}, Vector3{90.0f, 10.0f, 0.0f}},
                      EulerCase{{90.0f, 10.0f, 40.0f}, Vector3{90.0f, 330.0f, 0.0f}},
                      EulerCase{{-90.0f, 30.0f, 20.0f}, Vector3{270.0f, 50.0f, 0.0f}},
                      EulerCase{{270.0f, 30.0f, 20.0f}, Vector3{270.0f, 50.0f, 0.0f}},
                      EulerCase{{-90.0f, 200.0f, 300.0f}, Vector3{270.0f, 140.0f, 0.0f}},
                      EulerCase{{450.0f, 0.0f, 75.0f}, Vector3{90.0f, 285.0f, 0.0f}},
                      // Near gimbal lock the split between yaw and roll is ill-conditioned; only the rotation
                      // must survive.
                      EulerCase{{89.99f, 10.0f, 20.0f}, std::nullopt},
                      EulerCase{{89.9999f, 10.0f, 20.0f}, std::nullopt},
                      EulerCase{{-89.9999f, 123.0f, 321.0f}, std::nullopt},
                      // Values that round to 360 read back as 0: the float 359.99999f is 360 itself, and
                      // -1e-5 wraps to 359.99999, which rounds to 360 as a float.
                      EulerCase{{0.0f, 359.99999f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}},
                      EulerCase{{-1e-5f, -1e-5f, -1e-5f}, Vector3{0.0f, 0.0f, 0.0f}},
                      EulerCase{{0.0f, -1e-4f, 0.0f}, Vector3{0.0f, 359.9999f, 0.0f}}),
    [](const ::testing::TestParamInfo<EulerCase>& p) {
        // The leading colons are needed: inside eng, plain test would find eng::test first. gtest
        // wants names that are unique and made of letters, digits and underscores, so a new row
        // needs an input that differs from the others.
        return ::test::ParamName("Euler", p.param.in.x, p.param.in.y, p.param.in.z);
    });

TEST(Quaternion, EulerAnglesNeverReturn360) {
    // Floats just below 360 are about 3e-5 apart, so 360 - 1e-5 rounds to 360 itself. Wrapping a
    // small negative angle by adding 360 is therefore not enough; the sum has to be checked again
    // and turned into 0.
    for (float tiny : {-1e-5f, -1e-6f, -1e-7f, -1e-9f}) {
        const Vector3 e = Quaternion::Euler(tiny, tiny, tiny).EulerAngles();
        EXPECT_TRUE(Vector3::ExactlyEqual(e, Vector3::zero)) << tiny << " read back as " << e;
    }
}

// The name doubles as the gtest case name, so it may hold only letters, digits and underscores and
// must be unique. The input vectors need not be unit length or perpendicular, but the expected
// ones are both.
struct LookCase {
    const char* name;
    Vector3 forward, up;
    Vector3 expectForward, expectUp;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, LooksAlongForwardWithAValidUp) {
    const LookCase& c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // Dot(q, q) is the squared length. It is checked separately because a rotation that is not
    // unit length could scale the vectors it turns.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    EXPECT_TRUE(test::Near(q * Vector3::forward, c.expectForward, 1e-6f));
    // Forward is matched exactly in direction, while up only survives as far as it is
    // perpendicular to forward.
    EXPECT_TRUE(test::Near(q * Vector3::up, c.expectUp, 1e-6f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookRotation,
    ::testing::Values(LookCase{"identity", Vector3::forward, Vector3::up, Vector3::forward, Vector3::up},
                      LookCase{"zero_forward", Vector3::zero, Vector3::up, Vector3::forward, Vector3::up},
                      LookCase{"tiny_forward", {0.0f, 0.0f, 1e-6f}, Vector3::up, Vector3::forward, Vector3::up},
                      LookCase{"right", Vector3::right * 3.0f, Vector3::up, Vector3::right, Vector3::up},
                      LookCase{"back", Vector3::back, Vector3::up, Vector3::back, Vector3::up},
                      LookCase{"up_orthogonalised",
                               {0.0f, 0.0f, 5.0f},
                               {1.0f, 1.0f, 0.0f},
                               Vector3::forward,
                               {HALF_SQRT2, HALF_SQRT2, 0.0f}},
                      LookCase{"tilted_up",
                               {0.0f, 1.0f, 1.0f},
                               Vector3::up,
                               {0.0f, HALF_SQRT2, HALF_SQRT2},
                               {0.0f, HALF_SQRT2, -HALF_SQRT2}},
                      // Forward parallel to up: the smallest turn from +z, i.e. pure pitch.
                      LookCase{"straight_up", Vector3::up, Vector3::up, Vector3::up, Vector3::back},
                      LookCase{"straight_down", Vector3::down * 2.0f, Vector3::up, Vector3::down, Vector3::forward},
                      LookCase{"forward_along_custom_up", Vector3::right, Vector3::left, Vector3::right, Vector3::up},
                      LookCase{"zero_up", Vector3::forward, Vector3::zero, Vector3::forward, Vector3::up}),
    [](const ::testing::TestParamInfo<LookCase>& param) { return std::string(param.param.name); });

TEST(Quaternion, LookRotationNearlyParallelToUpStillLooksAlongForward) {
    // Only 1e-7 off vertical, so a cross product with the vertical axis is almost zero and its
    // direction is easily lost to rounding.
    const Vector3 forward = Vector3{0.0f, 1.0f, 1e-7f};
    const Quaternion q = Quaternion::LookRotation(forward);
    EXPECT_TRUE(test::Near(q * Vector3::forward, forward.Normalized(), 1e-6f));
    // Just the right angle between up and forward is required here; which way up points is left
    // open.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up, q * Vector3::forward), 0.0f, 1e-6f);
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
    // The target has length 2: only directions count, not lengths.
    EXPECT_TRUE(test::SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right * 2.0f),
                                   Quaternion::AngleAxis(90.0f, Vector3::up), 1e-6f));
    // Opposite: 180 degrees about the perpendicular nearest to up (right when from is vertical).
    EXPECT_TRUE(test::SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::back),
                                   Quaternion::AngleAxis(180.0f, Vector3::up), 1e-6f));
    EXPECT_TRUE(test::SameRotation(Quaternion::FromToRotation(Vector3::up, Vector3::down),
                                   Quaternion::AngleAxis(180.0f, Vector3::right), 1e-6f));
    const Vector3 from{1.0f, 1.0f, 0.0f};
    // Opposite vectors have a zero cross product, so an axis must be chosen separately. The input
    // has length sqrt(2), and the rotation has to keep it.
    EXPECT_TRUE(test::Near(Quaternion::FromToRotation(from, -from) * from, -from, 1e-6f));
    EXPECT_TRUE(Quaternion::ExactlyEqual(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(Quaternion, AngleAxisNormalisesTheAxisAndToleratesZero) {
    // A tolerance of 0 means the scaled axis must move the three axes to exactly the same floats
    // as the unit one.
    EXPECT_TRUE(test::SameRotation(Quaternion::AngleAxis(90.0f, Vector3::up * 7.0f),
                                   Quaternion::AngleAxis(90.0f, Vector3::up), 0.0f));
    EXPECT_TRUE(Quaternion::ExactlyEqual(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity));

    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(120.0f, {1.0f, 1.0f, 1.0f}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-4f);
    EXPECT_TRUE(test::Near(axis, Vector3{1.0f, 1.0f, 1.0f}.Normalized(), 1e-6f));
    // The identity has no axis of its own, so right is reported. Both outputs still hold the 120
    // degree result from above, which shows that they are overwritten even for a zero turn.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Vector3::ExactlyEqual(axis, Vector3::right));
}

TEST(Quaternion, NormalizeOfZeroIsIdentityAndTinyValuesSurvive) {
    EXPECT_TRUE(Quaternion::ExactlyEqual(Quaternion::Normalize({0.0f, 0.0f, 0.0f, 0.0f}), Quaternion::identity));
    EXPECT_TRUE(Quaternion::ExactlyEqual(Quaternion::Normalize({0.0f, 0.0f, 0.0f, 2.0f}), Quaternion::identity));
    // A float sum of squares would underflow to 0 here.
    const Quaternion tiny = Quaternion::Normalize({1e-30f, 0.0f, 0.0f, 1e-30f});
    // 1e-30 squared is 1e-60, far under the smallest float denormal, yet the ratio is an ordinary
    // number: 1 / sqrt(2).
    EXPECT_FLOAT_EQ(tiny.x, HALF_SQRT2);
    EXPECT_FLOAT_EQ(tiny.w, HALF_SQRT2);
}

TEST(Quaternion, AngleIgnoresSignAndReadsNearlyEqualAsZero) {
    const Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::up);
    const Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, minusQ), 0.0f);
    // Turns of 0.1 degrees differ from the identity by a dot product of cos 0.05, about 1 -
    // 3.8e-7, which counts as equal. At 1 degree it is about 1 - 3.8e-5, which does not.
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(0.1f, Vector3::up)), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(1.0f, Vector3::up)), 1.0f, 1e-2f);
    // operator== compares with the sign: q and -q are the same rotation but not equal.
    EXPECT_TRUE(q == Quaternion::AngleAxis(90.05f, Vector3::up));
    // The dot product of q and -q is -1, so they compare as unequal although Angle gives 0 for
    // them.
    EXPECT_FALSE(q == minusQ);
}

TEST(Quaternion, LerpUnclampedExtrapolatesTheChordThenNormalises) {
    const Quaternion q90 = Quaternion::AngleAxis(90.0f, Vector3::up);
    const float s = HALF_SQRT2; // q90 = (0, s, 0, s)
    // t = 2: -identity + 2 * q90 = (0, 2s, 0, 2s - 1), a turn of 2 * atan2(2s, 2s - 1) (about 147.4 degrees).
    const float angle2 = 2.0f * std::atan2(2.0f * s, 2.0f * s - 1.0f) * math::RAD2DEG;
    // t = -1: 2 * identity - q90 = (0, -s, 0, 2 - s), i.e. -2 * atan2(s, 2 - s) (about -57.4 degrees).
    const float angleMinus1 = -2.0f * std::atan2(s, 2.0f - s) * math::RAD2DEG;
    struct Case {
        float t, degrees;
    };
    // A straight line through the two quaternions does not turn evenly: t = 2 reaches about 147.4
    // degrees, not the 180 that constant speed would give. At t = 0.5 symmetry makes both agree on
    // 45.
    for (const Case& c : {Case{2.0f, angle2}, Case{-1.0f, angleMinus1}, Case{0.5f, 45.0f}}) {
        const Quaternion r = Quaternion::LerpUnclamped(Quaternion::identity, q90, c.t);
        // Points on the chord are not unit length, so this fails if the final normalisation is
        // dropped.
        EXPECT_NEAR(Quaternion::Dot(r, r), 1.0f, 1e-6f) << c.t;
        EXPECT_TRUE(test::SameRotation(r, Quaternion::AngleAxis(c.degrees, Vector3::up))) << c.t;
    }
    // Lerp limits t to [0, 1], so the same t values that extrapolate above stop at the end points
    // here.
    EXPECT_TRUE(test::SameRotation(Quaternion::Lerp(Quaternion::identity, q90, 2.0f), q90));
    EXPECT_TRUE(test::SameRotation(Quaternion::Lerp(Quaternion::identity, q90, -1.0f), Quaternion::identity));
    // The short way round: -q90 is the same rotation and blends the same.
    const Quaternion minusQ90{-q90.x, -q90.y, -q90.z, -q90.w};
    // The dot product with the identity is negative, so one side has to be negated before
    // blending. Without that the sum points along (0, -s, 0, 1 - s), a turn of -135 degrees
    // instead of 45.
    EXPECT_TRUE(test::SameRotation(Quaternion::Lerp(Quaternion::identity, minusQ90, 0.5f),
                                   Quaternion::AngleAxis(45.0f, Vector3::up)));
}

TEST(Quaternion, SlerpMovesAtConstantAngularSpeed) {
    const Quaternion q90 = Quaternion::AngleAxis(90.0f, Vector3::up);
    // A quarter of 90 degrees is 22.5; normalised Lerp would give about 21.6 here, so this tells
    // the two apart.
    EXPECT_TRUE(test::SameRotation(Quaternion::Slerp(Quaternion::identity, q90, 0.25f),
                                   Quaternion::AngleAxis(22.5f, Vector3::up)));
    EXPECT_TRUE(test::SameRotation(Quaternion::Slerp(Quaternion::identity, q90, 1.5f), q90));
    // Unclamped, t = 1.5 carries on past the target at the same speed: 1.5 * 90 = 135.
    EXPECT_TRUE(test::SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, q90, 1.5f),
                                   Quaternion::AngleAxis(135.0f, Vector3::up)));
    // 270 degrees one way is 90 the other: slerp takes the short way.
    EXPECT_TRUE(
        test::SameRotation(Quaternion::Slerp(Quaternion::identity, Quaternion::AngleAxis(270.0f, Vector3::up), 0.5f),
                           Quaternion::AngleAxis(-45.0f, Vector3::up)));
    // Equal inputs have no angle between them, and the usual slerp weights would divide by sin 0,
    // so this case must not produce NaN.
    EXPECT_TRUE(test::SameRotation(Quaternion::Slerp(q90, q90, 0.3f), q90));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenDegrees) {
    const Quaternion target = Quaternion::AngleAxis(90.0f, Vector3::right);
    // The step is in degrees, not a fraction: 30 of the 90 degrees are covered.
    EXPECT_TRUE(test::SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 30.0f),
                                   Quaternion::AngleAxis(30.0f, Vector3::right)));
    // A step longer than the remaining 90 degrees returns the target itself, bit for bit, so
    // repeated calls settle on it without overshoot or drift.
    EXPECT_TRUE(Quaternion::ExactlyEqual(Quaternion::RotateTowards(Quaternion::identity, target, 200.0f), target));
}

} // namespace
} // namespace eng
