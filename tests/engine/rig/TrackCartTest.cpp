#include "engine/rig/TrackCart.h"

#include "engine/core/World.h"
#include "engine/rig/Track.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::Quaternion;
using eng::Vector3;
using eng::rig::Track;
using eng::rig::TrackCart;

/// Writes down, in its late update, where an object is: what a camera or switcher would see that frame.
class LateReader : public eng::Behavior {
public:
    eng::Transform* watched = nullptr;
    std::vector<float> xs;
    void OnLateUpdate() override { xs.push_back(watched->Position().x); }
};

class TrackCartTest : public test::WorldFixture {
protected:
    TrackCartTest() {
        auto& o = W().CreateObject("Track");
        track = &o.AddComponent<Track>();
        track->waypoints = {{0, 0, 0}, {10, 0, 0}};
    }
    TrackCart& MakeCart(float speed) {
        auto& o = W().CreateObject("Cart");
        TrackCart& c = o.AddComponent<TrackCart>();
        c.speed = speed;
        c.SetTrack(track);
        return c;
    }

    Track* track = nullptr;
};

TEST_F(TrackCartTest, MovesBySpeedTimesScaledTime) {
    struct Case {
        float timeScale, expected;
    };
    for (const Case& c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{0.0f, 0.0f}}) {
        TrackCart& cart = MakeCart(4.0f);
        W().SetTimeScale(c.timeScale);
        Frames(30);
        EXPECT_NEAR(cart.position, c.expected, 1e-4f) << "time scale " << c.timeScale;
        EXPECT_NEAR(cart.GetTransform().Position().x, c.expected, 1e-4f) << "time scale " << c.timeScale;
        W().DestroyImmediate(cart.Object());
    }
}

TEST_F(TrackCartTest, StopsAtTheEndsOfAnOpenTrackAndWrapsRoundALoopedOne) {
    TrackCart& forward = MakeCart(30.0f);
    TrackCart& backward = MakeCart(-30.0f);
    backward.position = 5.0f;
    Frames(60);
    EXPECT_FLOAT_EQ(forward.position, 10.0f);
    EXPECT_NEAR(forward.GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(backward.position, 0.0f);

    auto& o = W().CreateObject("Loop");
    Track& loop = o.AddComponent<Track>();
    loop.waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    loop.looped = true;
    const float length = loop.Length();
    forward.SetTrack(loop);
    forward.position = 0.0f;
    forward.speed = length * 0.75f; // three quarters of a lap per second
    Frames(120);                    // 1.5 laps: half way round, at the opposite corner
    EXPECT_GE(forward.position, 0.0f);
    EXPECT_LT(forward.position, length);
    EXPECT_NEAR(forward.position, length * 0.5f, length * 1e-4f);
    EXPECT_NEAR(Vector3::Distance(forward.GetTransform().Position(), {10, 0, 10}), 0.0f, 1e-2f);
}

TEST_F(TrackCartTest, MovesInTheUpdatePhaseBeforeLateUpdates) {
    // The reader is enabled before the cart, so only the phase order, not the order of enabling, puts it after.
    auto& reader = W().CreateObject("Reader").AddComponent<LateReader>();
    TrackCart& cart = MakeCart(6.0f);
    reader.watched = &cart.GetTransform();
    Frames(3);
    ASSERT_EQ(reader.xs.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(reader.xs[static_cast<std::size_t>(i)], 0.1f * (i + 1), 1e-5f);
}

TEST_F(TrackCartTest, IsPlacedWhenItsTrackIsSetAndTurnsOnlyWhenAsked) {
    auto& carrier = W().CreateObject("Carrier");
    auto& o = W().CreateObject("Side");
    o.GetTransform().SetParent(&carrier.GetTransform());
    Track& side = o.AddComponent<Track>();
    side.waypoints = {{0, 0, 0}, {0, 0, 8}};

    TrackCart& cart = MakeCart(0.0f);
    cart.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    cart.position = 20.0f;
    cart.SetTrack(side); // at once, before any frame, and brought onto the shorter track
    EXPECT_FLOAT_EQ(cart.position, 8.0f);
    EXPECT_NEAR(cart.GetTransform().Position().z, 8.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(cart.GetTransform().Rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);

    // A track on a moving object carries the cart with it; with updateOrientation the cart turns along it.
    cart.updateOrientation = true;
    carrier.GetTransform().SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, -90, 0));
    Frames(1);
    EXPECT_NEAR(Vector3::Distance(cart.GetTransform().Position(), {-8, 5, 0}), 0.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(cart.GetTransform().Rotation(), Quaternion::Euler(0, -90, 0)), 0.01f);

    // Without a track it stays where it is.
    W().Destroy(o);
    cart.speed = 3.0f;
    Frames(2);
    EXPECT_NEAR(Vector3::Distance(cart.GetTransform().Position(), {-8, 5, 0}), 0.0f, 1e-4f);
}

} // namespace
