#include "engine/math/SmoothDamp.h"

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::math {
namespace {

// Decay factors used below, e = 1 / (1 + x + 0.48 x² + 0.235 x³) with x = (2 / smoothTime) * dt:
//   smoothTime 1,   dt 0.1: x = 0.2, 1 + 0.2 + 0.0192 + 0.00188 = 1.22108
const float DECAY02 = 1.0f / 1.22108f;

struct ScalarCase {
    const char* name;
    float current, target, velocity, smoothTime, maxSpeed, dt;
    float expected, expectedVelocity;
};

void PrintTo(const ScalarCase& c, std::ostream* os) {
    *os << c.name;
}

class SmoothDampScalar : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(SmoothDampScalar, MatchesHandComputedStep) {
    const ScalarCase& c = GetParam();
    float velocity = c.velocity;
    const float result = SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
    EXPECT_NEAR(result, c.expected, 2e-5f);
    EXPECT_NEAR(velocity, c.expectedVelocity, 2e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SmoothDampScalar,
    ::testing::Values(
        // c 0, g 10, v 0, T 1, dt 0.1: omega 2, d = -10, g' = 10, k = (0 + 2 * -10) * 0.1 = -2,
        // v = (0 - 2 * -2) e = 4e, r = 10 + (-10 - 2) e = 10 - 12e (no overshoot: r < 10).
        ScalarCase{"towards_above", 0.0f, 10.0f, 0.0f, 1.0f, INFINITY_F, 0.1f, 10.0f - 12.0f * DECAY02, 4.0f * DECAY02},
        // Mirror image: d = 10, k = 2, v = -4e, r = 10 + 12e; g - c < 0 and r > g differ, so it stands.
        ScalarCase{"towards_below", 20.0f, 10.0f, 0.0f, 1.0f, INFINITY_F, 0.1f, 10.0f + 12.0f * DECAY02,
                   -4.0f * DECAY02},
        // Max speed 5 with T 1 caps d at -5: g' = 5, k = (0 + 2 * -5) * 0.1 = -1, v = 2e, r = 5 - 6e.
        ScalarCase{"max_speed", 0.0f, 100.0f, 0.0f, 1.0f, 5.0f, 0.1f, 5.0f - 6.0f * DECAY02, 2.0f * DECAY02},
        // c 9.9, g 10, v 5, T 0.1, dt 0.1: omega 20, d = -0.1, k = (5 - 2) * 0.1 = 0.3,
        // e = 1 / (1 + 2 + 1.92 + 1.88) = 1 / 6.8, r = 10 + (-0.1 + 0.3) e = 10 + 0.2e > 10: overshoot, so r = 10 and v
        // = 0.
        ScalarCase{"overshoot_from_below", 9.9f, 10.0f, 5.0f, 0.1f, INFINITY_F, 0.1f, 10.0f, 0.0f},
        // Mirror: r = 10 - 0.2e < 10 while g - c < 0: both tests false, equal, so clamped too.
        ScalarCase{"overshoot_from_above", 10.1f, 10.0f, -5.0f, 0.1f, INFINITY_F, 0.1f, 10.0f, 0.0f},
        // Already there: r = g, and (false == false) clamps, leaving v = 0.
        ScalarCase{"at_goal", 3.0f, 3.0f, 0.0f, 0.5f, INFINITY_F, 0.1f, 3.0f, 0.0f}),
    [](const ::testing::TestParamInfo<ScalarCase>& param) { return std::string(param.param.name); });

TEST(SmoothDamp, ZeroSmoothTimeIsFlooredNotDividedBy) {
    float velocity = 0.0f;
    const float result = SmoothDamp(0.0f, 1.0f, velocity, 0.0f, INFINITY_F, 0.02f);
    EXPECT_TRUE(std::isfinite(result));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(result, 1.0f, 1e-3f);
}

TEST(SmoothDamp, RepeatedStepsConvergeWithoutPassingTheGoal) {
    float value = 0.0f, velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, INFINITY_F, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(SmoothDampAngle, TakesTheShortArcAcrossZeroAndDoesNotWrap) {
    // c 350, g 10: d = (10 - 350) - floor(-340 / 360) * 360 = 20, so the goal is 370. Then as the scalar form
    // with T 1, dt 0.1: d = -20, k = (0 + 2 * -20) * 0.1 = -4, v = 8e, r = 370 - 24e (about 350.345).
    float velocity = 0.0f;
    EXPECT_NEAR(SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, INFINITY_F, 0.1f), 370.0f - 24.0f * DECAY02, 3e-5f);
    EXPECT_NEAR(velocity, 8.0f * DECAY02, 2e-5f);

    // c 10, g 350: d = 340 > 180, so d = -20 and the goal is -10; r = -10 + 24e, v = -8e.
    velocity = 0.0f;
    EXPECT_NEAR(SmoothDampAngle(10.0f, 350.0f, velocity, 1.0f, INFINITY_F, 0.1f), -10.0f + 24.0f * DECAY02, 2e-5f);
    EXPECT_NEAR(velocity, -8.0f * DECAY02, 2e-5f);
}

TEST(SmoothDampAngle, ReachingTheGoalReturnsTheUnwrappedGoal) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int i = 0; i < 600; ++i)
        angle = SmoothDampAngle(angle, 10.0f, velocity, 0.1f, INFINITY_F, 0.05f);
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

TEST(SmoothDampVector3, ShortensTheWholeOffsetForMaxSpeed) {
    // c 0, g (3, 4, 0), T 1, max speed 2, dt 0.1: |d| = 5 > 2, so d = (-3, -4, 0) / 5 * 2 = (-1.2, -1.6, 0)
    // (a per-component clamp would give (-2, -2, 0)). g' = (1.2, 1.6, 0), k = 2d * 0.1 = (-0.24, -0.32, 0),
    // v = -2k e = (0.48e, 0.64e, 0), r = g' + (d + k) e = (1.2 - 1.44e, 1.6 - 1.92e, 0).
    Vector3 velocity = Vector3::zero;
    const Vector3 result = SmoothDamp(Vector3::zero, Vector3{3.0f, 4.0f, 0.0f}, velocity, 1.0f, 2.0f, 0.1f);
    EXPECT_TRUE(test::Near(result, {1.2f - 1.44f * DECAY02, 1.6f - 1.92f * DECAY02, 0.0f}, 2e-6f));
    EXPECT_TRUE(test::Near(velocity, {0.48f * DECAY02, 0.64f * DECAY02, 0.0f}, 2e-6f));
}

TEST(SmoothDampVector3, OvershootAlongTheWayToTheGoalClampsToIt) {
    // Same numbers as the scalar overshoot case on x: r.x = 10 + 0.2e, Dot(g - c, r - g) = 0.1 * 0.2e > 0.
    Vector3 velocity{5.0f, 0.0f, 0.0f};
    const Vector3 goal{10.0f, 0.0f, 0.0f};
    EXPECT_TRUE(
        Vector3::ExactlyEqual(SmoothDamp(Vector3{9.9f, 0.0f, 0.0f}, goal, velocity, 0.1f, INFINITY_F, 0.1f), goal));
    EXPECT_TRUE(Vector3::ExactlyEqual(velocity, Vector3::zero));
}

TEST(SmoothDampVector2, MatchesTheVector3FormInThePlane) {
    Vector2 v2{1.0f, -2.0f};
    Vector3 v3{1.0f, -2.0f, 0.0f};
    const Vector2 r2 = SmoothDamp(Vector2{0.5f, 0.5f}, Vector2{3.0f, -7.0f}, v2, 0.4f, 6.0f, 0.05f);
    const Vector3 r3 = SmoothDamp(Vector3{0.5f, 0.5f, 0.0f}, Vector3{3.0f, -7.0f, 0.0f}, v3, 0.4f, 6.0f, 0.05f);
    EXPECT_TRUE(Vector2::ExactlyEqual(r2, r3.XY()));
    EXPECT_TRUE(Vector2::ExactlyEqual(v2, v3.XY()));
}

} // namespace
} // namespace eng::math
