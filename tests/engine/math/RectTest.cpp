/*
 * Checks a rectangle built from a corner and a size: its derived edges, point containment and
 * overlap. The low edges belong to the rectangle and the high ones do not, and a negative size
 * must still give a minimum no greater than the maximum.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Rect, EdgesAndCenter) {
    // The far edges are 10 + 30 = 40 and 20 + 40 = 60, and the centre is the corner plus half the
    // size.
    const Rect r(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_TRUE(Vector2::ExactlyEqual(r.Center(), {25.0f, 40.0f}));
    EXPECT_EQ(Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f), r);
}

TEST(Rect, ContainsIsHalfOpenSoTilesNeverShareAPoint) {
    const Rect left(0.0f, 0.0f, 10.0f, 10.0f);
    const Rect right(10.0f, 0.0f, 10.0f, 10.0f);
    // x = 10 is the excluded high edge of `left` and the included low edge of `right`.
    const Vector2 seam{10.0f, 5.0f};
    EXPECT_FALSE(left.Contains(seam));
    EXPECT_TRUE(right.Contains(seam));
    EXPECT_TRUE(left.Contains({0.0f, 0.0f}));
    EXPECT_FALSE(left.Contains({5.0f, 10.0f}));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect a(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(a.Overlaps(Rect(5.0f, 5.0f, 10.0f, 10.0f)));
    EXPECT_FALSE(a.Overlaps(Rect(10.0f, 0.0f, 10.0f, 10.0f))); // touching edges
    EXPECT_TRUE(a.Overlaps(Rect(2.0f, 2.0f, 1.0f, 1.0f)));     // inside
}

TEST(Rect, NegativeSizeStillHasOrderedEdges) {
    // The x edges are 10 and 10 - 4 = 6, so the corner given is the maximum here.
    const Rect r(10.0f, 10.0f, -4.0f, -2.0f);
    EXPECT_EQ(r.xMin(), 6.0f);
    EXPECT_EQ(r.xMax(), 10.0f);
    EXPECT_EQ(r.yMin(), 8.0f);
    EXPECT_TRUE(r.Contains({7.0f, 9.0f}));
    EXPECT_TRUE(r.Overlaps(Rect(9.0f, 9.0f, 5.0f, 5.0f)));
}

} // namespace
} // namespace eng
