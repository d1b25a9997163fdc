/*
 * Checks an axis-aligned box built from a centre and a full size, mostly on one shared constant
 * box. The tests cover its corners, growth, overlap, ray hits and nearest points. Faces count as
 * part of the box throughout, and expected corners are compared exactly because the inputs are
 * simple binary fractions.
 */
#include "engine/math/Bounds.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// A box from (-1, -1, -1) to (1, 3, 1).
const Bounds BOX(Vector3{0.0f, 1.0f, 0.0f}, Vector3{2.0f, 4.0f, 2.0f});

TEST(Bounds, CornersAndSize) {
    EXPECT_TRUE(Vector3::ExactlyEqual(BOX.Min(), {-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(BOX.Max(), {1.0f, 3.0f, 1.0f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(BOX.Size(), {2.0f, 4.0f, 2.0f}));
    EXPECT_EQ(Bounds::FromMinMax(BOX.Min(), BOX.Max()), BOX);
}

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
    EXPECT_TRUE(BOX.Contains({1.0f, 3.0f, -1.0f}));
    EXPECT_FALSE(BOX.Contains({1.0001f, 0.0f, 0.0f}));
    EXPECT_TRUE(BOX.Intersects(Bounds::FromMinMax({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}))); // touching
    EXPECT_FALSE(BOX.Intersects(Bounds::FromMinMax({1.5f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f})));
}

TEST(Bounds, EncapsulateGrowsToCover) {
    Bounds b = BOX;
    // The point lies outside on x only, so just the maximum x moves, from 1 to 5.
    b.Encapsulate(Vector3{5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Vector3::ExactlyEqual(b.Min(), {-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(b.Max(), {5.0f, 3.0f, 1.0f}));
    // A size of one reaches 0.5 to each side of the centre, so the lowest y becomes -10 - 0.5 =
    // -10.5.
    b.Encapsulate(Bounds(Vector3{0.0f, -10.0f, 0.0f}, Vector3::one));
    EXPECT_TRUE(Vector3::ExactlyEqual(b.Min(), {-1.0f, -10.5f, -1.0f}));
    // The amount is added to the full size, half on each side: 2 moves the maximum from (5, 3, 1)
    // to (6, 4, 2).
    b.Expand(2.0f);
    EXPECT_TRUE(Vector3::ExactlyEqual(b.Max(), {6.0f, 4.0f, 2.0f}));
}

TEST(Bounds, IntersectRay) {
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // A ray starting inside reports distance 0, not the exit distance. The diagonal ray enters at
    // (-1, -1, 0), 2 units along both x and y, and expects 2 * sqrt(2): distance is in world
    // units, although the direction passed in is not unit length.
    const Case cases[] = {
        {"from_outside", Ray({-5.0f, 0.0f, 0.0f}, Vector3::right), true, 4.0f},
        {"from_inside", Ray({0.0f, 0.0f, 0.0f}, Vector3::left), true, 0.0f},
        {"pointing_away", Ray({-5.0f, 0.0f, 0.0f}, Vector3::left), false, 0.0f},
        {"miss", Ray({-5.0f, 10.0f, 0.0f}, Vector3::right), false, 0.0f},
        {"diagonal", Ray({-3.0f, -3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}), true, 2.0f * std::sqrt(2.0f)},
        // Parallel to the x and y slabs while lying on the x face: 0 * inf must not poison the result.
        {"along_face", Ray({1.0f, 0.0f, -5.0f}, Vector3::forward), true, 4.0f},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(BOX.IntersectRay(c.ray, distance), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
        }
    }
}

TEST(Bounds, ClosestPointAndSqrDistance) {
    EXPECT_TRUE(Vector3::ExactlyEqual(BOX.ClosestPoint({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(BOX.ClosestPoint({4.0f, 7.0f, 0.0f}), {1.0f, 3.0f, 0.0f}));
    // The nearest point is (1, 3, 0), so the offsets are 3 and 4 and the squared distance is 25.
    EXPECT_FLOAT_EQ(BOX.SqrDistance({4.0f, 7.0f, 0.0f}), 9.0f + 16.0f);
    EXPECT_EQ(BOX.SqrDistance({0.0f, 0.0f, 0.0f}), 0.0f);
}

} // namespace
} // namespace eng
