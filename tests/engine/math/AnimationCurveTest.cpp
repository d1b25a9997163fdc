#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(AnimationCurve, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    const AnimationCurve one({Keyframe{2.0f, 7.0f, 5.0f, 5.0f}});
    for (float t : {-10.0f, 2.0f, 10.0f})
        EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, ClampsOutsideTheKeys) {
    const AnimationCurve curve({Keyframe{1.0f, 2.0f, 10.0f, 10.0f}, Keyframe{3.0f, 5.0f, 10.0f, 10.0f}});
    EXPECT_EQ(curve.Evaluate(-100.0f), 2.0f); // steep tangents are not extrapolated
    EXPECT_EQ(curve.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(100.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

TEST(AnimationCurve, HermiteInteriorScalesTangentsByTheInterval) {
    // Keys (0, 0, out 1) and (2, 1, in 0); at t = 1, s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125,
    // value = 0.5 * 0 + 0.125 * (1 * 2) + 0.5 * 1 + -0.125 * (0 * 2) = 0.75 (0.625 if tangents were not scaled).
    const AnimationCurve curve({Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, Keyframe{2.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.75f);
    // Flat tangents: s = 0.25 gives h01 = 3s² - 2s³ = 0.15625.
    const AnimationCurve ease({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{2.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.15625f);
}

TEST(AnimationCurve, KeysAreSortedAndSegmentsPickedByTime) {
    AnimationCurve curve({Keyframe{2.0f, 20.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_EQ(curve.AddKey(Keyframe{1.0f, 10.0f, 0.0f, 0.0f}), 1u);
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15.0f); // flat tangents: symmetric about the middle
}

TEST(AnimationCurve, SharedTimesAndInfiniteTangentsStayFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    // Two keys at t = 1 make a jump; the zero-length segment is never evaluated.
    const AnimationCurve jump({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 0.0f, 0.0f, 0.0f},
                               Keyframe{1.0f, 5.0f, 0.0f, 0.0f}, Keyframe{2.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(jump.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(jump.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(jump.Evaluate(1.5f), 5.0f);
    // An infinite tangent makes the segment a step holding the left value.
    const AnimationCurve step({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurve, LinearAndConstantFactories) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    for (float t : {0.25f, 0.5f, 1.0f, 1.9f})
        EXPECT_FLOAT_EQ(line.Evaluate(t), 2.0f * t);
    EXPECT_EQ(line.Evaluate(5.0f), 4.0f);
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 3.0f, 1.0f, 9.0f).Length(), 1u);
    const AnimationCurve flat = AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
    EXPECT_EQ(flat.Evaluate(0.3f), 0.5f);
    EXPECT_EQ(flat.Evaluate(-3.0f), 0.5f);
}

} // namespace
} // namespace eng
