#include "engine/rig/Track.h"

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using eng::Quaternion;
using eng::Vector3;
using eng::rig::Track;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class TrackTest : public test::WorldFixture {
protected:
    Track& Make(std::vector<Vector3> waypoints, bool looped = false, eng::SceneObject* parent = nullptr) {
        auto& o = W().CreateObject("Track");
        if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
        Track& t = o.AddComponent<Track>();
        t.waypoints = std::move(waypoints);
        t.looped = looped;
        return t;
    }
};

// Unevenly spaced, turning in all three axes: a parameter that is not arc length shows at once.
const std::vector<Vector3> CURVED = {{0, 0, 0}, {1, 0, 0}, {10, 0, 5}, {12, 3, 20}, {0, 0, 25}};

TEST_F(TrackTest, StraightTrackMeasuresTheDistanceAndEndsAtItsWaypoints) {
    Track& t = Make({{1, 2, 3}, {4, 6, 3}});
    EXPECT_NEAR(t.Length(), 5.0f, 1e-4f);
    ExpectNear(t.PositionAt(0), {1, 2, 3});
    ExpectNear(t.PositionAt(t.Length()), {4, 6, 3});
    ExpectNear(t.PositionAt(2.5f), {2.5f, 4, 3});
    EXPECT_LT(Quaternion::Angle(t.OrientationAt(1), Quaternion::LookRotation({3, 4, 0})), 0.1f);
}

TEST_F(TrackTest, EqualDistanceStepsAreEvenlySpacedAlongACurve) {
    Track& t = Make(CURVED);
    const float length = t.Length();
    ExpectNear(t.PositionAt(0), CURVED.front());
    ExpectNear(t.PositionAt(length), CURVED.back());
    constexpr int STEPS = 200;
    const float step = length / STEPS;
    float sum = 0.0f;
    for (int i = 0; i < STEPS; ++i) {
        const float chord = Vector3::Distance(t.PositionAt(step * i), t.PositionAt(step * (i + 1)));
        // Steps this short are nearly straight, so each chord is the step itself within well under 1 %.
        EXPECT_NEAR(chord, step, step * 0.01f) << "step " << i;
        sum += chord;
    }
    EXPECT_NEAR(sum, length, length * 0.001f);
    // The curve passes through every waypoint.
    std::vector<Vector3> dense;
    for (int i = 0; i <= 4000; ++i)
        dense.push_back(t.PositionAt(length * i / 4000.0f));
    for (const Vector3& w : CURVED) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vector3& p : dense) {
            const float d = Vector3::Distance(p, w);
            nearest = d < nearest ? d : nearest;
        }
        EXPECT_LT(nearest, length / 4000.0f) << w.x << "," << w.y << "," << w.z;
    }
}

TEST_F(TrackTest, OrientationLooksAlongTheDirectionOfTravel) {
    Track& t = Make(CURVED);
    const float length = t.Length();
    for (float d : {0.0f, 0.3f * length, 0.71f * length, length}) {
        const float h = 2e-4f * length;
        const float a = d - h > 0 ? d - h : 0;
        const float b = d + h < length ? d + h : length;
        const Vector3 along = (t.PositionAt(b) - t.PositionAt(a)).Normalized();
        const Vector3 forward = t.OrientationAt(d) * Vector3::forward;
        EXPECT_GT(Vector3::Dot(forward, along), 0.9998f) << "at " << d;
        // World up: no roll, the right axis stays horizontal.
        EXPECT_NEAR((t.OrientationAt(d) * Vector3::right).y, 0.0f, 1e-4f);
    }
}

TEST_F(TrackTest, FollowsItsTransformAndMeasuresWithItsWorldScale) {
    auto& carrier = W().CreateObject("Carrier");
    Track& t = Make({{0, 0, 0}, {0, 0, 10}}, false, &carrier);
    EXPECT_NEAR(t.Length(), 10.0f, 1e-4f);
    carrier.GetTransform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    ExpectNear(t.PositionAt(10), {15, 0, 0});
    EXPECT_LT(Quaternion::Angle(t.OrientationAt(5), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_NEAR(t.Length(), 10.0f, 1e-4f);

    // Scale after first use: the table is rebuilt. The parent's turn does not bend the non-uniform scale.
    carrier.GetTransform().SetRotation(Quaternion::identity);
    carrier.GetTransform().SetLocalScale({3, 1, 1});
    EXPECT_NEAR(t.Length(), 10.0f, 1e-4f);
    t.GetTransform().SetLocalScale({1, 1, 2});
    EXPECT_NEAR(t.Length(), 20.0f, 1e-4f);
    ExpectNear(t.PositionAt(15), {5, 0, 15});

    // So are waypoints edited after first use.
    t.waypoints.push_back({0, 0, 20});
    EXPECT_NEAR(t.Length(), 40.0f, 1e-3f);
}

TEST_F(TrackTest, DistanceClampStopsOpenTracksAndWrapsLoopedOnes) {
    Track& open = Make({{0, 0, 0}, {10, 0, 0}});
    Track& loop = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float l = loop.Length();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const Track* track;
        float in, out;
    };
    const std::vector<Case> cases = {
        {&open, 4, 4}, {&open, -1, 0},    {&open, 11, 10},    {&open, nan, 0},       {&open, inf, 10}, {&loop, 4, 4},
        {&loop, l, 0}, {&loop, l + 3, 3}, {&loop, -3, l - 3}, {&loop, 5 * l + 1, 1}, {&loop, nan, 0},  {&loop, -inf, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(cases[i].track->DistanceClamp(cases[i].in), cases[i].out, 1e-3f) << "case " << i;
    // The loop bows out between the corners, so it is longer than the square, and its end is its start.
    EXPECT_GT(l, 40.0f);
    ExpectNear(loop.PositionAt(l - 1e-4f), {0, 0, 0}, 1e-3f);
    ExpectNear(loop.PositionAt(0.5f * l), {10, 0, 10}, 1e-3f);
}

TEST_F(TrackTest, DegenerateTracksStayFinite) {
    Track& none = Make({});
    none.GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(none.Length(), 0.0f);
    ExpectNear(none.PositionAt(5), {1, 2, 3});

    Track& one = Make({{4, 0, 0}});
    EXPECT_EQ(one.Length(), 0.0f);
    ExpectNear(one.PositionAt(1), {4, 0, 0});

    // Repeated waypoints: the span between them stays put and the rest of the curve is unharmed.
    Track& repeated = Make({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}});
    const float length = repeated.Length();
    EXPECT_NEAR(length, 10.0f, 1e-3f); // two straight spans of 5; the repeated ones add nothing
    for (int i = 0; i <= 50; ++i) {
        const Vector3 p = repeated.PositionAt(length * i / 50.0f);
        const Quaternion q = repeated.OrientationAt(length * i / 50.0f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << i;
    }
    ExpectNear(repeated.PositionAt(length), {5, 0, 5});
}

} // namespace
