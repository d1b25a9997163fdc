/*
 * Checks rays and planes, where a plane is a unit normal plus a distance such that Dot(normal, p)
 * + distance is the signed height of p above it. The ray cases rely on the ray direction being
 * unit length, which makes the reported hit parameter a true distance.
 */
#include "engine/math/Plane.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(Ray, NormalisesItsDirection) {
    const Ray ray({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(Vector3::ExactlyEqual(ray.direction, Vector3::forward));
    EXPECT_TRUE(Vector3::ExactlyEqual(ray.GetPoint(2.0f), {1.0f, 2.0f, 5.0f}));
}

TEST(Plane, ThreePointsFaceTheLeftHandedCross) {
    // Cross(forward, right) == up in this frame.
    const Plane plane(Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.0f, 1.0f, 1.0f}, Vector3{1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(test::Near(plane.normal, Vector3::up, 0.0f));
    // The distance is minus the height along the normal: the plane at y = 1 stores -1.
    EXPECT_FLOAT_EQ(plane.distance, -1.0f);
}

TEST(Plane, DistanceSideAndClosestPoint) {
    const Plane plane(Vector3::up * 3.0f, Vector3{0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(Vector3::ExactlyEqual(plane.normal, Vector3::up));
    EXPECT_FLOAT_EQ(plane.distance, -2.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({5.0f, 5.0f, 5.0f}), 3.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({5.0f, -1.0f, 5.0f}), -3.0f);
    EXPECT_TRUE(plane.GetSide({0.0f, 2.5f, 0.0f}));
    // A point exactly on the plane is not on its positive side; the comparison is strict.
    EXPECT_FALSE(plane.GetSide({0.0f, 2.0f, 0.0f}));
    EXPECT_FALSE(plane.Flipped().GetSide({0.0f, 2.5f, 0.0f}));
    EXPECT_TRUE(test::Near(plane.ClosestPointOnPlane({5.0f, 5.0f, 5.0f}), {5.0f, 2.0f, 5.0f}, 0.0f));
}

TEST(Plane, RaycastReportsDistanceInFrontBehindAndParallel) {
    const Plane ground(Vector3::up, Vector3::zero);
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 1.0f}), enter));
    // The ray descends 1 for each 1 it moves forward, so falling 5 takes 5 * sqrt(2), about 7.07,
    // along it.
    EXPECT_NEAR(enter, 5.0f * std::sqrt(2.0f), 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0.0f, 5.0f, 0.0f}, Vector3::up), enter));
    // A miss behind the origin still writes the negative distance, while a parallel ray writes 0,
    // so a caller can tell the two misses apart.
    EXPECT_FLOAT_EQ(enter, -5.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0.0f, 5.0f, 0.0f}, Vector3::forward), enter));
    EXPECT_EQ(enter, 0.0f);
}

} // namespace
} // namespace eng
