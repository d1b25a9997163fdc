/*
 * Tests the exact geometry of rays against shapes and of overlaps between shapes, on plain
 * ColliderShape values with no world or Bullet involved. Small builders fill in the shapes, and
 * tables of cases give the expected answer, with many pairs placed just within and just beyond
 * reach. Box against capsule is also compared with a brute-force search over many generated cases.
 * Touching counts as overlapping throughout, and a ray that starts inside a shape misses it.
 */
#include "engine/physics/ShapeQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::ColliderShape;
using eng::Quaternion;
using eng::Vector3;
using Kind = ColliderShape::Kind;

// Takes half sizes: {1, 2, 3} is a box of 2 x 4 x 6. Fields that belong to other kinds of shape
// keep their defaults, here and in the two builders below.
ColliderShape Box(Vector3 center, Vector3 half, Quaternion rotation = Quaternion::identity) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = half;
    s.rotation = rotation;
    return s;
}

ColliderShape Sphere(Vector3 center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// `halfSegment` runs from the middle to the centre of a cap, so the full length is 2 *
// (halfSegment + radius): 6 for a radius of 1 and a half segment of 2. `axis` is 0, 1 or 2 for
// local x, y or z.
ColliderShape Capsule(Vector3 center, float radius, float halfSegment, int axis,
                      Quaternion rotation = Quaternion::identity) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.halfSegment = halfSegment;
    s.axis = axis;
    s.rotation = rotation;
    return s;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct RayCase {
    const char* what;
    ColliderShape shape;
    Vector3 origin;
    Vector3 direction;
    std::optional<float> distance; // none: a miss
    // Not looked at when the case is a miss.
    Vector3 normal;
};

TEST(ShapeQueriesTest, RaysEnterShapesAtTheExactDistanceWithTheOutwardNormal) {
    const float s2 = std::sqrt(0.5f);
    const Quaternion yaw45 = Quaternion::AngleAxis(45.0f, Vector3::up);
    const Quaternion lying = Quaternion::AngleAxis(90.0f, Vector3::forward); // local y along world -x
    // Two cases in numbers. The turned box has an edge at 10 - sqrt(2), and its faces slope back
    // at 45 degrees, so a ray 0.1 beside the edge goes 0.1 further. The sphere 10 km away is met
    // sqrt(0.25 - 0.09) = 0.4 before its centre, with a normal of 0.3 / 0.5 = 0.6 in x. Squaring
    // the distance in floats gives about 1e8, where neighbouring floats are 8 apart, so a plain
    // quadratic formula would lose the radius there.
    const std::vector<RayCase> cases = {
        {"box face", Box({0, 0, 10}, {1, 2, 3}), {0, 0, 0}, {0, 0, 1}, 7.0f, {0, 0, -1}},
        {"box from below", Box({0, 10, 0}, {1, 2, 3}), {0.5f, 0, 0.5f}, {0, 1, 0}, 8.0f, {0, -1, 0}},
        // Turned 45 degrees about y, local x points along (s2, 0, -s2) and local z along (s2, 0, s2).
        {"turned box, beside its front edge",
         Box({0, 0, 10}, {1, 1, 1}, yaw45),
         {0.1f, 0, 0},
         {0, 0, 1},
         10.1f - std::sqrt(2.0f),
         {s2, 0, -s2}},
        {"turned box, along its own axis",
         Box({0, 0, 10}, {1, 1, 1}, yaw45),
         {-5 * s2, 0, 10 - 5 * s2},
         {s2, 0, s2},
         4.0f,
         {-s2, 0, -s2}},
        {"box missed beside", Box({0, 0, 10}, {1, 1, 1}), {1.01f, 0, 0}, {0, 0, 1}, std::nullopt, {}},
        {"box behind the origin", Box({0, 0, -10}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, std::nullopt, {}},
        {"box from inside", Box({0, 0, 0}, {1, 1, 1}), {0.2f, 0.3f, 0}, {0, 0, 1}, std::nullopt, {}},
        {"box from its surface heading in", Box({0, 0, 1}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 0.0f, {0, 0, -1}},
        {"box from its surface heading out", Box({0, 0, -1}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, std::nullopt, {}},
        {"flat box is a plane", Box({0, 5, 0}, {4, 0, 4}), {1, 0, 1}, {0, 1, 0}, 5.0f, {0, -1, 0}},
        {"ray along a face plane, inside the slab", Box({0, 0, 10}, {1, 1, 1}), {1, 0, 0}, {0, 0, 1}, 9.0f, {0, 0, -1}},
        {"sphere dead on", Sphere({0, 0, 10}, 2), {0, 0, 0}, {0, 0, 1}, 8.0f, {0, 0, -1}},
        {"sphere off centre",
         Sphere({0, 0, 10}, 2),
         {1, 0, 0},
         {0, 0, 1},
         10.0f - std::sqrt(3.0f),
         {0.5f, 0, -std::sqrt(3.0f) / 2}},
        {"sphere grazed", Sphere({0, 0, 10}, 2), {2.001f, 0, 0}, {0, 0, 1}, std::nullopt, {}},
        {"sphere from inside", Sphere({0, 0, 0}, 2), {0.5f, 0, 0}, {0, 0, 1}, std::nullopt, {}},
        {"sphere 10 km away keeps its radius",
         Sphere({0, 0, 10000}, 0.5f),
         {0.3f, 0, 0},
         {0, 0, 1},
         9999.6f,
         {0.6f, 0, -0.8f}},
        {"capsule side", Capsule({0, 0, 10}, 1, 2, 1), {0, 1.5f, 0}, {0, 0, 1}, 9.0f, {0, 0, -1}},
        {"capsule cap",
         Capsule({0, 0, 10}, 1, 2, 1),
         {0, 2.5f, 0},
         {0, 0, 1},
         10.0f - std::sqrt(0.75f),
         {0, 0.5f, -std::sqrt(0.75f)}},
        {"capsule along its axis", Capsule({0, 10, 0}, 1, 2, 1), {0, 0, 0}, {0, 1, 0}, 7.0f, {0, -1, 0}},
        {"capsule lying along x",
         Capsule({0, 0, 10}, 1, 2, 0),
         {2.5f, 0, 0},
         {0, 0, 1},
         10.0f - std::sqrt(0.75f),
         {0.5f, 0, -std::sqrt(0.75f)}},
        {"capsule along z, hit on its end", Capsule({0, 0, 10}, 1, 2, 2), {0, 0, 0}, {0, 0, 1}, 7.0f, {0, 0, -1}},
        {"capsule turned by its object",
         Capsule({0, 0, 10}, 1, 2, 1, lying),
         {-2.5f, 0, 0},
         {0, 0, 1},
         10.0f - std::sqrt(0.75f),
         {-0.5f, 0, -std::sqrt(0.75f)}},
        {"capsule missed past its cap", Capsule({0, 0, 10}, 1, 2, 1), {0, 3.01f, 0}, {0, 0, 1}, std::nullopt, {}},
        {"capsule from inside its cylinder", Capsule({0, 0, 0}, 1, 2, 1), {0, 1, 0}, {0, 0, 1}, std::nullopt, {}},
        {"capsule from inside a cap", Capsule({0, 0, 0}, 1, 2, 1), {0, 2.5f, 0}, {0, 1, 0}, std::nullopt, {}},
        {"capsule without a segment is a sphere",
         Capsule({0, 0, 10}, 1, 0, 1),
         {0, 0.5f, 0},
         {0, 0, 1},
         10.0f - std::sqrt(0.75f),
         {0, 0.5f, -std::sqrt(0.75f)}},
    };
    for (const RayCase& c : cases) {
        // Made a unit vector so that the distance comes out in metres; (s2, 0, s2) is one only up
        // to rounding. The length of 1e5 lies past the furthest case, so no miss in the table
        // comes from the ray ending early.
        auto hit = eng::RayShape(c.origin, c.direction.Normalized(), 1e5f, c.shape);
        // Compares hit with miss first. A mismatch ends the test, as the lines below read both
        // optionals.
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-3f) << c.what;
        ExpectNear(hit->normal, c.normal, 1e-3f, c.what);
    }
}

TEST(ShapeQueriesTest, RaysStopAtTheirLength) {
    const ColliderShape box = Box({0, 0, 10}, {1, 1, 1});
    EXPECT_FALSE(eng::RayShape({0, 0, 0}, {0, 0, 1}, 8.99f, box));
    // The end of the ray is included: the face lies at exactly 10 - 1 = 9. The sphere begins at 8
    // and the capsule, standing across the ray, at 9, so both are just out of reach of the shorter
    // rays.
    EXPECT_TRUE(eng::RayShape({0, 0, 0}, {0, 0, 1}, 9.0f, box));
    EXPECT_FALSE(eng::RayShape({0, 0, 0}, {0, 0, 1}, 7.99f, Sphere({0, 0, 10}, 2)));
    EXPECT_FALSE(eng::RayShape({0, 0, 0}, {0, 0, 1}, 8.99f, Capsule({0, 0, 10}, 1, 2, 1)));
}

struct OverlapCase {
    const char* what;
    ColliderShape shape;
    bool overlaps;
};

TEST(ShapeQueriesTest, SphereOverlapIsExactAndTouchingCounts) {
    // Query: a sphere of radius 1 at the origin.
    const Quaternion yaw45 = Quaternion::AngleAxis(45.0f, Vector3::up);
    // The gap is compared with the query's radius of 1. The second corner case is sqrt(3 * 0.36) =
    // 1.04 away. The turned box's edge is at 2.42 - 1.414 = 1.006, then at 0.986. The capsule's
    // cap ends at 5 - 3 - 1 = 1 and touches, while at 5.1 it does not.
    const std::vector<OverlapCase> cases = {
        {"sphere touching", Sphere({3, 0, 0}, 2), true},
        {"sphere apart", Sphere({3.01f, 0, 0}, 2), false},
        {"box face touching", Box({2, 0, 0}, {1, 1, 1}), true},
        {"box face apart", Box({2.01f, 0, 0}, {1, 1, 1}), false},
        // The corner of a box at (1.5, 1.5, 1.5) is sqrt(3 * 0.25) = 0.866 away.
        {"box corner within reach", Box({1.5f, 1.5f, 1.5f}, {1, 1, 1}), true},
        {"box corner out of reach", Box({1.6f, 1.6f, 1.6f}, {1, 1, 1}), false},
        // Turned 45 degrees, the box's edge points at the sphere: sqrt(2) from its centre.
        {"turned box edge apart", Box({2.42f, 0, 0}, {1, 1, 1}, yaw45), false},
        {"turned box edge reaching", Box({2.40f, 0, 0}, {1, 1, 1}, yaw45), true},
        {"capsule side", Capsule({0, 0, 2.5f}, 1.5f, 3, 1), true},
        {"capsule beyond its cap", Capsule({0, 5.1f, 0}, 1, 3, 1), false},
        {"capsule cap touching", Capsule({0, 5, 0}, 1, 3, 1), true},
    };
    for (const OverlapCase& c : cases)
        EXPECT_EQ(eng::SphereOverlapsShape({0, 0, 0}, 1.0f, c.shape), c.overlaps) << c.what;
}

TEST(ShapeQueriesTest, BoxOverlapIsExactForTurnedBoxes) {
    const Quaternion yaw45 = Quaternion::AngleAxis(45.0f, Vector3::up);
    const Quaternion roll45 = Quaternion::AngleAxis(45.0f, Vector3::forward);
    const Quaternion pitch45 = Quaternion::AngleAxis(45.0f, Vector3::right);
    const float r2 = std::sqrt(2.0f);
    struct Case {
        const char* what;
        Quaternion query;
        ColliderShape shape;
        bool overlaps;
    };
    // Query: a box of half size 1 at the origin, turned by `query`.
    const std::vector<Case> cases = {
        {"faces touching", Quaternion::identity, Box({2, 0, 0}, {1, 1, 1}), true},
        {"faces apart", Quaternion::identity, Box({2.01f, 0, 0}, {1, 1, 1}), false},
        {"the query's corner region is empty once it turns", yaw45, Box({1.4f, 0, 1.4f}, {0.5f, 0.5f, 0.5f}), false},
        {"the same box overlaps the unturned query", Quaternion::identity, Box({1.4f, 0, 1.4f}, {0.5f, 0.5f, 0.5f}),
         true},
        {"the turned query reaches further along its diagonal", yaw45, Box({r2 + 0.45f, 0, 0}, {0.5f, 0.5f, 0.5f}),
         true},
        {"beyond the diagonal", yaw45, Box({r2 + 0.55f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        // Two edges crossing at right angles, 0.1 apart: no face normal separates them, only their cross product.
        {"crossed edges apart", roll45, Box({0, 2 * r2 + 0.1f, 0}, {1, 1, 1}, pitch45), false},
        {"crossed edges meeting", roll45, Box({0, 2 * r2 - 0.1f, 0}, {1, 1, 1}, pitch45), true},
        {"sphere by a turned corner", yaw45, Sphere({r2 + 0.99f, 0, 0}, 1), true},
        {"sphere past a turned corner", yaw45, Sphere({r2 + 1.01f, 0, 0}, 1), false},
        // A capsule lying across the query's vertical edge at (1, y, 1), square to the diagonal, its middle 0.6
        // from the edge: the nearest point of its segment is its middle, not an end.
        {"capsule across an edge, apart", Quaternion::identity, Capsule({1.4243f, 0, 1.4243f}, 0.59f, 2, 0, yaw45),
         false},
        {"capsule across an edge, touching", Quaternion::identity, Capsule({1.4243f, 0, 1.4243f}, 0.61f, 2, 0, yaw45),
         true},
        {"capsule standing inside", yaw45, Capsule({0, 0, 0}, 0.2f, 0.5f, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::BoxOverlapsShape({0, 0, 0}, {1, 1, 1}, c.query, c.shape), c.overlaps) << c.what;
}

// Against brute force: the capsule's segment sampled finely, each sample's distance to the box exact.
TEST(ShapeQueriesTest, BoxAgainstCapsuleAgreesWithSampling) {
    // A fixed start value makes the generator give the same sequence in every run. The unsigned
    // product is meant to wrap.
    std::uint32_t state = 12345;
    auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, which a float holds exactly, as a fraction from 0 up to but not
        // including 1. The low bits of such a generator repeat after short periods.
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    int decided = 0;
    for (int n = 0; n < 1000; ++n) {
        const Vector3 half{next(0.2f, 2), next(0.2f, 2), next(0.2f, 2)};
        const Quaternion rotation = Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360));
        // Cutting a number from 0 to below 2.99 down to an int gives an axis of 0, 1 or 2 and
        // never 3.
        const ColliderShape capsule =
            Capsule({next(-4, 4), next(-4, 4), next(-4, 4)}, next(0.1f, 1.5f), next(0, 3),
                    static_cast<int>(next(0, 2.99f)), Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360)));
        const Vector3 a = capsule.CapCenter(-1), b = capsule.CapCenter(1);
        const int steps = 1000;
        float nearest = std::numeric_limits<float>::infinity();
        for (int i = 0; i <= steps; ++i) {
            // Turned back into the box's own frame, where its faces lie square to the axes. A
            // rotation about the origin, which is the box's centre, changes no distance.
            const Vector3 p =
                Quaternion::Inverse(rotation) * Vector3::LerpUnclamped(a, b, static_cast<float>(i) / steps);
            Vector3 out;
            // On each axis only the part beyond the face counts, so `out` leads from the nearest
            // point of the box to the sample and is zero for a sample inside.
            for (int k = 0; k < 3; ++k)
                out[k] = std::fabs(p[k]) > half[k] ? std::fabs(p[k]) - half[k] : 0.0f;
            const float d = out.Magnitude();
            nearest = d < nearest ? d : nearest;
        }
        // Sampling overestimates the distance by at most half a step.
        const float slack = 0.5f * (b - a).Magnitude() / steps + 1e-4f;
        const bool overlaps = eng::BoxOverlapsShape({0, 0, 0}, half, rotation, capsule);
        // A sample is a real point of the segment, so one closer than the radius proves an overlap
        // without the slack. Being apart is proved only if the distance stays above the radius
        // after the slack is taken off. Cases in between are left undecided and not checked.
        if (nearest < capsule.radius - 1e-4f) {
            EXPECT_TRUE(overlaps) << "case " << n;
            ++decided;
        } else if (nearest - slack > capsule.radius) {
            EXPECT_FALSE(overlaps) << "case " << n;
            ++decided;
        }
    }
    // Keeps the test from passing with hardly any case compared: more than 950 of the 1000 must
    // have been decided.
    EXPECT_GT(decided, 950);
}

TEST(ShapeQueriesTest, ShapesOverlapEitherWayRound) {
    const Quaternion roll90 = Quaternion::AngleAxis(90.0f, Vector3::forward);
    struct Case {
        const char* what;
        ColliderShape a;
        ColliderShape b;
        bool overlaps;
    };
    // Capsules of radius 0.5 along y, segment half length 1 unless said otherwise.
    const std::vector<Case> cases = {
        {"box and box touching", Box({0, 0, 0}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), true},
        {"box and sphere apart", Box({0, 0, 0}, {1, 1, 1}), Sphere({2.51f, 0, 0}, 1.5f), false},
        {"sphere and capsule cap touching", Sphere({0, 3, 0}, 1.5f), Capsule({0, 0, 0}, 0.5f, 1, 1), true},
        {"box and capsule side apart", Box({0, 0, 0}, {1, 1, 1}), Capsule({1.51f, 0, 0}, 0.5f, 1, 1), false},
        {"parallel capsules touching", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({1, 0.5f, 0}, 0.5f, 1, 1), true},
        {"parallel capsules apart", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({1.01f, 0.5f, 0}, 0.5f, 1, 1), false},
        {"capsules end to end", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0, 3, 0}, 0.5f, 1, 1), true},
        {"capsules end to end, apart", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0, 3.01f, 0}, 0.5f, 1, 1), false},
        // Crossed at right angles, one in front of the other: their middles are the nearest points.
        {"crossed capsules touching", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0, 0, 1}, 0.5f, 1, 1, roll90), true},
        {"crossed capsules apart", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0, 0, 1.01f}, 0.5f, 1, 1, roll90), false},
        // The second lies along x from beside the first's upper end: the two ends are the nearest points.
        {"capsule ends at right angles", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({2.99f, 1, 0}, 0.5f, 2, 0), true},
        {"capsule ends at right angles, apart", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({3.01f, 1, 0}, 0.5f, 2, 0),
         false},
        {"capsule squashed to a sphere", Capsule({0, 0, 0}, 0.5f, 0, 1), Capsule({0.99f, 0, 0}, 0.5f, 0, 0), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::ShapesOverlap(c.a, c.b), c.overlaps) << c.what;
        // Pairs of different kinds, such as box and sphere, thus arrive in both orders, and an
        // answer that hangs on the order of the arguments shows up.
        EXPECT_EQ(eng::ShapesOverlap(c.b, c.a), c.overlaps) << c.what << ", the other way round";
    }
}

} // namespace
