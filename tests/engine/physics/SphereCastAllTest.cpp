/*
 * Sweeps a sphere along +z through a handful of boxes and checks which colliders are met, in what
 * order and at what distance. The casts mostly go through one helper that turns hits into short
 * strings, so a single comparison covers name, order and distance. The second test covers equal
 * distances and unusable arguments, which are expected to give an empty list.
 */
#include "engine/physics/SphereCastAll.h"

#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Vector3;

class SphereCastAllTest : public test::PhysicsFixture {
protected:
    /// "name@distance" of each hit, distances to the decimetre (Bullet's sweeps stop a little short, and round box
    /// edges by their margin).
    std::vector<std::string> Cast(Vector3 origin, float radius, Vector3 direction, float distance,
                                  int mask = eng::DEFAULT_RAYCAST_LAYERS,
                                  eng::QueryTriggers triggers = eng::QueryTriggers::Collide,
                                  std::size_t maxHits = eng::SPHERE_CAST_ALL_MAX_HITS) {
        // Adding 0.5 before the cut to int rounds to the nearest tenth: a hit at 1.98 gives 19.8 +
        // 0.5 = 20.3 and prints as 20, so a sweep that stops slightly short still matches.
        std::vector<std::string> out;
        for (const eng::RaycastHit& hit :
             eng::SphereCastAll(physics, origin, radius, direction, distance, mask, triggers, maxHits))
            out.push_back(hit.object()->Name() + "@" + std::to_string(static_cast<int>(hit.distance * 10.0f + 0.5f)));
        return out;
    }
};

TEST_F(SphereCastAllTest, EveryColliderAlongTheSweepOnceNearestFirst) {
    // Unit boxes ahead along +z: faces at 2.5, 4.5 and 7.5; the sphere of radius 0.5 touches them 0.5 earlier.
    BoxAt({0, 0, 8}, "far");
    BoxAt({0, 0, 3}, "near");
    BoxAt({0.8f, 0, 5}, "beside"); // off the ray's line, within the sphere's reach: its edge at x 0.3 meets it at 4.1
    BoxAt({3, 0, 5}, "wide");      // out of reach
    auto& trigger = BoxAt({0, 0, 6}, "trigger");
    trigger.isTrigger = true;
    BoxAt({0, 0, 1.5f}, "ignored").Object().SetLayer(eng::World::IGNORE_RAYCAST_LAYER);

    // Two filters act here: the default mask leaves out "ignored" and QueryTriggers::Ignore leaves
    // out "trigger". The next cast lifts both.
    EXPECT_EQ(Cast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, eng::DEFAULT_RAYCAST_LAYERS, eng::QueryTriggers::Ignore),
              (std::vector<std::string>{"near@20", "beside@41", "far@70"}));
    EXPECT_EQ(Cast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, eng::ALL_LAYERS),
              (std::vector<std::string>{"ignored@5", "near@20", "beside@41", "trigger@50", "far@70"}));
    // A direction of length 2 would stretch the sweep to 10 if it were not normalised. "beside",
    // met at 4.1, lies within the distance of 5, so it is the limit of two hits that keeps it out.
    EXPECT_EQ(Cast({0, 0, 0}, 0.5f, {0, 0, 2}, 5.0f, eng::ALL_LAYERS, eng::QueryTriggers::Ignore, 2),
              (std::vector<std::string>{"ignored@5", "near@20"}))
        << "the nearest few, the direction's length ignored";
    EXPECT_EQ(Cast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.0f, eng::ALL_LAYERS, eng::QueryTriggers::Ignore),
              (std::vector<std::string>{"ignored@5", "near@20"}))
        << "nothing beyond the distance";

    const auto hits = eng::SphereCastAll(physics, {0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_FALSE(hits.empty());
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f) << "the normal faces the sphere";
}

TEST_F(SphereCastAllTest, TiesGoToTheOlderColliderAndBadCastsMeetNothing) {
    BoxAt({0, 0, 3}, "older");
    BoxAt({0, 0, 3}, "younger");
    EXPECT_EQ(Cast({0, 0, 0}, 0.5f, {0, 0, 1}, 10), (std::vector<std::string>{"older@20", "younger@20"}));

    // NaN is refused both as the distance and inside the origin, whereas infinity, in the last
    // check, is a valid distance that still finds both boxes.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Cast({0, 0, 0}, 0.5f, {0, 0, 0}, 10).empty());
    EXPECT_TRUE(Cast({0, 0, 0}, -1.0f, {0, 0, 1}, 10).empty());
    EXPECT_TRUE(Cast({0, 0, 0}, 0.5f, {0, 0, 1}, nan).empty());
    EXPECT_TRUE(Cast({nan, 0, 0}, 0.5f, {0, 0, 1}, 10).empty());
    EXPECT_TRUE(
        Cast({0, 0, 0}, 0.5f, {0, 0, 1}, 10, eng::DEFAULT_RAYCAST_LAYERS, eng::QueryTriggers::Collide, 0).empty());
    EXPECT_EQ(Cast({0, 0, 0}, 0.5f, {0, 0, 1}, std::numeric_limits<float>::infinity()).size(), 2u);
}

} // namespace
