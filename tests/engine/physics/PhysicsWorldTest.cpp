/*
 * Tests the queries of PhysicsWorld (rays, sphere overlaps and box overlaps) and how colliders
 * enter and leave it. Colliders are placed through the fixture, a query runs, and the names of
 * what it found are compared, so the order of results is tested along with their presence. Ties in
 * distance go to the collider made first, whatever order Bullet holds them in. Some tests also
 * count the objects in the Bullet world, to pin down when colliders are put into it.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <btBulletCollisionCommon.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Collider;
using eng::Quaternion;
using eng::QueryTriggers;
using eng::Ray;
using eng::Vector3;
using test::PhysicsFixture;

constexpr float INF = std::numeric_limits<float>::infinity();

class PhysicsWorldTest : public PhysicsFixture {
protected:
    // Keeps the order of the query's result, so ElementsAre on the names checks the sorting too.
    std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders)
            out.push_back(c->Name());
        return out;
    }
};

TEST_F(PhysicsWorldTest, IsTheWorldsPhysicsServiceUntilDestroyed) {
    EXPECT_EQ(W().GetService<eng::PhysicsWorld>(), &physics);
    {
        eng::World other;
        auto second = std::make_unique<eng::PhysicsWorld>(other);
        EXPECT_EQ(other.GetService<eng::PhysicsWorld>(), second.get());
        // Destroyed before its world goes out of scope, so that the lookup below can show that the
        // service was withdrawn.
        second.reset();
        EXPECT_EQ(other.GetService<eng::PhysicsWorld>(), nullptr);
    }
}

TEST_F(PhysicsWorldTest, RayHitsTheNearestOfThreeBoxesInARow) {
    // Made far to near, so neither creation nor tree order decides.
    BoxAt({0, 0, 15}, "far");
    BoxAt({0, 0, 10}, "middle");
    BoxAt({0, 0, 5}, "near");

    auto hit = physics.Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object()->Name(), "near");
    EXPECT_EQ(hit->transform(), &hit->collider->GetTransform());
    // A box 1 m deep centred at z = 5 has its near face at 5 - 0.5 = 4.5; for the far box it is 15
    // - 0.5 = 14.5.
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_TRUE(Vector3::ExactlyEqual(hit->point, {0, 0, 4.5f}));
    EXPECT_TRUE(Vector3::ExactlyEqual(hit->normal, {0, 0, -1}));

    auto all = physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object()->Name(), "near");
    EXPECT_EQ(all[1].object()->Name(), "middle");
    EXPECT_EQ(all[2].object()->Name(), "far");
    EXPECT_FLOAT_EQ(all[2].distance, 14.5f);

    // 4.4 ends short of the first face at 4.5. A length of 10 reaches the faces at 4.5 and 9.5 but
    // not the one at 14.5.
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4.4f));
    EXPECT_EQ(physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 10.0f).size(), 2u);
    EXPECT_EQ(HitName({0, 0, 20}, {0, 0, -1}), "far");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}), "");
}

TEST_F(PhysicsWorldTest, EqualDistancesGoToTheOlderColliderWhateverBulletsOrder) {
    auto& first = BoxAt({0, 0, 5}, "first");
    BoxAt({0, 0, 5}, "second");
    BoxAt({0, 0, 5}, "third");
    // Round 0 queries the colliders as they were first added; the switch at its end gives round 1
    // another order inside Bullet, and the answers must not change.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(HitName({0, 0, 0}), "first") << round;
        auto all = physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].object()->Name(), "first") << round;
        EXPECT_EQ(all[1].object()->Name(), "second") << round;
        EXPECT_EQ(all[2].object()->Name(), "third") << round;
        EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 5}, 1)), testing::ElementsAre("first", "second", "third"));
        // Switched off and on, the oldest goes into Bullet last.
        first.SetEnabled(false);
        first.SetEnabled(true);
    }
}

TEST_F(PhysicsWorldTest, LayerMasksAreReadFromTheObjectWhenTheQueryRuns) {
    auto& ignored = BoxAt({0, 0, 5}, "ignored");
    ignored.Object().SetLayer(eng::World::IGNORE_RAYCAST_LAYER);
    BoxAt({0, 0, 10}, "default").Object().SetLayer(0);
    BoxAt({0, 0, 15}, "eight").Object().SetLayer(8);

    struct Case {
        int mask;
        const char* hit;
    };
    // Bit n of a mask stands for layer n. With bits 2 and 8 both "ignored" and "eight" qualify and
    // the nearer wins; bit 3 is a layer that no box is on, and a mask of 0 takes in no layer.
    const Case cases[] = {
        {eng::DEFAULT_RAYCAST_LAYERS, "default"},
        {eng::ALL_LAYERS, "ignored"},
        {1 << 8, "eight"},
        {1 << 2 | 1 << 8, "ignored"},
        {1 << 3, ""},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, c.mask), c.hit) << "mask " << c.mask;

    // Only the layer changes here, with no switching off and on, so a layer stored when the
    // collider was added would give the wrong answer below.
    ignored.Object().SetLayer(0);
    EXPECT_EQ(HitName({0, 0, 0}), "ignored");
    // The sphere spans z = 4 to 16 and so reaches all three boxes; the mask alone leaves just one.
    EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 10}, 6, 1 << 8)), testing::ElementsAre("eight"));
}

TEST_F(PhysicsWorldTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    BoxAt({0, 0, 5}, "trigger").isTrigger = true;
    BoxAt({0, 0, 10}, "solid");
    EXPECT_EQ(HitName({0, 0, 0}), "trigger");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, eng::DEFAULT_RAYCAST_LAYERS, QueryTriggers::Ignore), "solid");
    EXPECT_EQ(physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), INF, eng::ALL_LAYERS, QueryTriggers::Ignore).size(), 1u);
    // The sphere spans z = 4.5 to 10.5 and meets both boxes. Their centres are both 2.5 away, so
    // the order of creation decides.
    EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 7.5f}, 3)), testing::ElementsAre("trigger", "solid"));
    EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 7.5f}, 3, eng::ALL_LAYERS, QueryTriggers::Ignore)),
                testing::ElementsAre("solid"));
    // The third half extent of 3 spans z = 4.5 to 10.5 as well, so the trigger is left out for
    // being a trigger and not for lying out of reach.
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 7.5f}, {1, 1, 3}, Quaternion::identity, eng::ALL_LAYERS,
                                         QueryTriggers::Ignore)),
                testing::ElementsAre("solid"));
}

TEST_F(PhysicsWorldTest, ARayFromInsideAColliderPassesItAndHitsWhatLiesBeyond) {
    BoxAt({0, 0, 0}, "around", {4, 4, 4});
    SphereAt({0, 0, 10}, "beyond");
    // The ray leaves the surrounding box through its face at z = 2. That way out must not count as
    // a hit.
    EXPECT_EQ(HitName({0, 0, 0}), "beyond");
    EXPECT_EQ(physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 1u);
    // Overlaps do find the collider around the query.
    EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 0}, 0.1f)), testing::ElementsAre("around"));
}

TEST_F(PhysicsWorldTest, UnlimitedRaysReachFarObjects) {
    BoxAt({0, 0, 10000}, "10 km");
    auto hit = physics.Raycast(Ray({0.25f, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object()->Name(), "10 km");
    // The near face is at 10000 - 0.5. Floats of this size lie about 0.001 apart, so the tolerance
    // is wider than in the short-range tests.
    EXPECT_NEAR(hit->distance, 9999.5f, 1e-2f);
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, 0}, {0, 0, 1}), 5000.0f));
    // Beyond the longest ray tested, nothing is found.
    BoxAt({0, 2000000, 0}, "2000 km");
    // The length passed is infinite, yet the box's near face at 1999999.5 is not found: an
    // infinite length is cut to a finite one.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 1, 0}), "");
}

TEST_F(PhysicsWorldTest, RaysThatCanHitNothingFindNothing) {
    // The box spans -50 to 50, so a ray from z = -60 along z would hit it after 10 m. Each miss
    // below is therefore due to the one bad argument and not to the placing.
    BoxAt({0, 0, 0}, "box", {100, 100, 100});
    // Every ordered comparison with NaN is false, so a check such as "length < 0" does not catch
    // it; that is why NaN has cases of its own beside the negative ones.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, -60}, {0, 0, 0})));
    EXPECT_FALSE(physics.Raycast(Ray({nan, 0, -60}, {0, 0, 1})));
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, -60}, {0, 0, 1}), -1.0f));
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, -60}, {0, 0, 1}), nan));
    EXPECT_TRUE(physics.RaycastAll(Ray({0, 0, -60}, {0, 0, 0})).empty());
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(physics.OverlapSphere({nan, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(physics.OverlapBox({0, 0, 0}, {nan, 1, 1}).empty());
}

TEST_F(PhysicsWorldTest, OverlapsAreOrderedByDistanceOfCentresThenByCreation) {
    SphereAt({3, 0, 0}, "three");
    SphereAt({0, 1, 0}, "one, first made");
    SphereAt({0, 0, 2}, "two");
    SphereAt({0, -1, 0}, "one, made later");
    SphereAt({1, 0, 0}, "one, made last");
    SphereAt({5, 0, 0}, "out of reach");
    // The distance that sorts is that of the centres: 1, 1, 1, 2 and 3. The three at distance 1
    // lie in different directions and come in the order they were made. The sphere at 5 begins at
    // 4.5, past the query's reach of 3.
    EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 0}, 3)),
                testing::ElementsAre("one, first made", "one, made later", "one, made last", "two", "three"));
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, {3, 3, 3})),
                testing::ElementsAre("one, first made", "one, made later", "one, made last", "two", "three"));
}

TEST_F(PhysicsWorldTest, OverlapsLeaveOutCollidersJustOutOfReach) {
    SphereAt({2.0f, 0, 0}, "touching", 1.0f);
    SphereAt({0, 2.01f, 0}, "apart", 1.0f);
    BoxAt({0, 0, -1.49f}, "box within", {1, 1, 1});
    BoxAt({0, 0, 1.51f}, "box apart", {1, 1, 1});
    // Touching counts: 2 - 1 = 1 is just the radius, while 2.01 - 1 = 1.01 is too far. The boxes'
    // near faces are at 0.99 and 1.01. "box within" comes first although it was made later, as its
    // centre is 1.49 away against 2.
    EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 0}, 1)), testing::ElementsAre("box within", "touching"));
}

TEST_F(PhysicsWorldTest, BoxOverlapTurnsWithItsOrientation) {
    // Small boxes beside a 2 x 2 x 2 query: one in the corner of the unturned box, one on the diagonal that the
    // query's corner reaches once it is turned 45 degrees about y.
    BoxAt({1.0f, 0, 1.0f}, "corner", {0.4f, 0.4f, 0.4f});
    BoxAt({1.5f, 0, 0}, "diagonal", {0.4f, 0.4f, 0.4f});
    const Quaternion turned = Quaternion::AngleAxis(45.0f, Vector3::up);
    // The corner box begins at (0.8, 0.8) in x and z, inside the unturned query. Turned, the query
    // has a face across that diagonal 1 m out, while the box begins at 0.8 * sqrt(2) = 1.13. The
    // other box begins at x = 1.3, beyond the unturned face at 1 but within the turned corner's
    // reach of 1.41.
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, {1, 1, 1})), testing::ElementsAre("corner"));
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, {1, 1, 1}, turned)), testing::ElementsAre("diagonal"));
    // Negative half extents must act as their absolute values, unlike a negative sphere radius,
    // which finds nothing.
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, {-1, -1, -1}, turned)), testing::ElementsAre("diagonal"));
}

TEST_F(PhysicsWorldTest, SpheresAndCapsulesReportExactDistanceAndNormal) {
    SphereAt({0, 0, 10}, "sphere", 2.0f);
    auto hit = physics.Raycast(Ray({1, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    // At 1 m off the centre a sphere of radius 2 is met sqrt(4 - 1) before its middle, and the
    // normal leans over by 1 / 2.
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(3.0f), 1e-5f);
    EXPECT_NEAR(hit->normal.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(3.0f) / 2, 1e-5f);

    // A capsule lying along x (turned by its object), radius 1 and 6 long: caps centred 2 from its middle.
    eng::SceneObject& o = ObjectAt({0, 0, 30}, "capsule");
    // No axis is set on the capsule, so the turn about z is what lays its length along x.
    o.GetTransform().SetRotation(Quaternion::AngleAxis(90.0f, Vector3::forward));
    auto& capsule = o.AddComponent<eng::CapsuleCollider>();
    capsule.radius = 1.0f;
    capsule.height = 6.0f;
    struct Case {
        float x;
        float distance;
        Vector3 normal;
    };
    // The rays start 10 m before the capsule's middle. On the side that leaves 10 - 1 = 9. At x =
    // 2.5 the ray passes 0.5 beside the cap's centre at x = 2, so the surface lies sqrt(1 - 0.25)
    // = 0.866 before the middle.
    const Case cases[] = {
        {1.5f, 9.0f, {0, 0, -1}},                                       // the side
        {2.5f, 10.0f - std::sqrt(0.75f), {0.5f, 0, -std::sqrt(0.75f)}}, // a cap
        {-2.5f, 10.0f - std::sqrt(0.75f), {-0.5f, 0, -std::sqrt(0.75f)}},
    };
    for (const Case& c : cases) {
        hit = physics.Raycast(Ray({c.x, 0, 20}, {0, 0, 1})); // from beyond the sphere
        ASSERT_TRUE(hit) << c.x;
        EXPECT_EQ(hit->collider, &capsule);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.x;
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f) << c.x;
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f) << c.x;
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f) << c.x;
    }
    // The height includes the caps, so the capsule ends at x = 3 and a ray at 3.01 passes it.
    EXPECT_EQ(HitName({3.01f, 0, 20}), "");
}

// A scene load enables its colliders at once: they are in Bullet by the end of that frame, before any query, so
// the first shot after a load does not build the level. A few new colliders wait for the next query (or contact
// step: the time scale is 0 here, so that no fixed step comes between).
TEST_F(PhysicsWorldTest, CollidersEnabledInBulkAreBuiltAtTheEndOfTheirFrame) {
    W().SetTimeScale(0.0f);
    eng::SceneObject& level = W().CreateObject("level");
    // Switched off before the boxes are put below it, so they are inactive until the level is
    // switched on and then become enabled together.
    level.SetActive(false);
    for (int i = 0; i < 100; ++i)
        BoxAt({static_cast<float>(i) * 2, 0, 10}).GetTransform().SetParent(&level.GetTransform());
    Frames(1);
    level.SetActive(true);
    // Switching the level on does not itself put anything into Bullet; that happens within the
    // next frame.
    EXPECT_EQ(physics.BulletWorld().getNumCollisionObjects(), 0);
    Frames(1);
    EXPECT_EQ(physics.BulletWorld().getNumCollisionObjects(), 100);

    // One new collider is too few for the build at the end of the frame, so the count stays at 100
    // until the ray of HitName brings it in.
    BoxAt({0, 5, 10}, "few");
    Frames(1);
    EXPECT_EQ(physics.BulletWorld().getNumCollisionObjects(), 100);
    EXPECT_EQ(HitName({0, 5, 0}), "few");
    EXPECT_EQ(physics.BulletWorld().getNumCollisionObjects(), 101);
}

// The broadphase tree is built again over all its leaves when many colliders join; moves and removals after it
// update single leaves. Every box stays where the rays find it.
TEST_F(PhysicsWorldTest, ManyCollidersStayFoundAcrossTreeRebuildsMovesAndRemovals) {
    std::vector<eng::BoxCollider*> boxes;
    auto add = [&](int from, int to) {
        // The boxes stand 3 m apart in rows of 30 and are 1 m wide, so a ray along z through one
        // box's centre can meet no other.
        for (int i = from; i < to; ++i)
            boxes.push_back(
                &BoxAt({static_cast<float>(i % 30) * 3, static_cast<float>(i / 30) * 3, 10}, "b" + std::to_string(i)));
    };
    auto expectAll = [&] {
        for (eng::BoxCollider* b : boxes) {
            const Vector3 p = b->GetTransform().Position();
            // A failed ASSERT leaves only this lambda; the test itself goes on with its next step.
            ASSERT_EQ(HitName({p.x, p.y, 0}), b->Name());
        }
    };
    add(0, 90);
    expectAll();
    add(90, 300); // more than a quarter new: the tree is built again
    expectAll();
    for (std::size_t i = 0; i < boxes.size(); i += 7)
        boxes[i]->GetTransform().SetPosition(boxes[i]->GetTransform().Position() + Vector3{0, 0, 5});
    expectAll();
    for (std::size_t i = 3; i < boxes.size(); i += 5) {
        // The pointer is cleared as soon as its object is gone and erased after the loop, so
        // expectAll never follows a pointer to a destroyed box. Erasing inside the loop would
        // shift the indices it steps by.
        W().DestroyImmediate(boxes[i]->Object());
        boxes[i] = nullptr;
    }
    std::erase(boxes, nullptr);
    expectAll();
    // Indices 3, 8, up to 298 are 60 of the 300 boxes, so 240 must be left. The count would show a
    // destroyed collider that the rays do not.
    EXPECT_EQ(physics.ColliderCount(), boxes.size());
}

TEST_F(PhysicsWorldTest, CollidersLiveBeforeThePhysicsWorldAreTakenIn) {
    eng::World other;
    other.GetLog().SetEcho(false);
    eng::SceneObject& o = other.CreateObject("early");
    auto& box = o.AddComponent<eng::BoxCollider>();
    auto& off = other.CreateObject("off").AddComponent<eng::BoxCollider>();
    // A disabled collider must not be taken in, which is why the count below is 1 and not 2.
    off.SetEnabled(false);
    {
        eng::PhysicsWorld first(other);
        EXPECT_EQ(box.Physics(), &first);
        EXPECT_EQ(first.ColliderCount(), 1u);
        EXPECT_TRUE(first.Raycast(Ray({0, 0, -5}, {0, 0, 1})));
    }
    // The colliders outlive the physics world and must have let go of it here; otherwise the
    // second one could not take the same box in afresh.
    EXPECT_EQ(box.Physics(), nullptr);
    eng::PhysicsWorld second(other);
    auto hit = second.Raycast(Ray({0, 0, -5}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
}

} // namespace
