/*
 * Checks the 2D vector operations for normalizing, angles, stepping, reflection and equality.
 * Exact comparison is used where the result must be hit to the bit, and a tolerance where division
 * or a square root rounds.
 */
#include "engine/math/Vector2.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Vector2, NormalizeGivesZeroForTinyVectors) {
    EXPECT_TRUE(Vector2::ExactlyEqual(Vector2{1e-6f, -1e-6f}.Normalized(), Vector2::zero));
    // The length is 5e-5, small but above the cut-off, so the result is 3/5 and 4/5.
    EXPECT_TRUE(test::Near(Vector2{3e-5f, 4e-5f}.Normalized(), {0.6f, 0.8f}, 1e-6f));
    EXPECT_TRUE(test::Near(Vector2{-1e30f, 0.0f}.Normalized(), Vector2::left, 0.0f));
}

TEST(Vector2, SignedAngleIsPositiveCounterClockwise) {
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, {-1.0f, 1.0f}), 135.0f);
    // A zero vector has no direction, and the angle is defined as 0 for it.
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
    EXPECT_TRUE(Vector2::ExactlyEqual(Vector2::Perpendicular(Vector2::right), Vector2::up));
}

TEST(Vector2, MoveReflectAndEquality) {
    // The target is 5 away, so a step of 2.5 ends halfway.
    EXPECT_TRUE(test::Near(Vector2::MoveTowards(Vector2::zero, {3.0f, 4.0f}, 2.5f), {1.5f, 2.0f}, 1e-6f));
    EXPECT_TRUE(test::Near(Vector2::ClampMagnitude({3.0f, 4.0f}, 1.0f), {0.6f, 0.8f}, 1e-6f));
    EXPECT_TRUE(Vector2::ExactlyEqual(Vector2::Reflect({1.0f, -2.0f}, Vector2::up), {1.0f, 2.0f}));
    // Operator == tolerates a difference of about 1e-6 but not one of 1e-4.
    EXPECT_TRUE((Vector2{1.0f, 1.0f} == Vector2{1.0f, 1.000001f}));
    EXPECT_FALSE((Vector2{1.0f, 1.0f} == Vector2{1.0f, 1.0001f}));
}

} // namespace
} // namespace eng
