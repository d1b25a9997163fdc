/*
 * Checks how colliders in a scene become the triangles and links that a walk mesh is built from. A
 * test puts objects into the fixture's world, gathers them into a fresh BuildInput and examines
 * its triangles, vertices or hash. The first test settles which colliders count, the second the
 * shape and facing of what they yield, the third that an unchanged scene gives equal input and a
 * tiny change does not. Objects stay in the world until destroyed, so an earlier shape is removed
 * before the next is measured alone.
 */
#include "engine/nav/StaticGeometry.h"

#include "engine/nav/NavLink.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/nav/NavFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Vector3;
using eng::nav::BuildInput;

/// A capsule of a character, say: a collider type of its own.
class MovingCapsule : public eng::CapsuleCollider {};

class StaticGeometryTest : public test::WorldFixture {
protected:
    BuildInput Gather(int mask = eng::ALL_LAYERS) {
        BuildInput input;
        eng::nav::GatherStaticGeometry(W(), mask, input);
        return input;
    }
    eng::SceneObject& At(Vector3 p, std::string name = "o") {
        eng::SceneObject& o = W().CreateObject(std::move(name));
        o.GetTransform().SetPosition(p);
        return o;
    }
};

/// Every triangle's normal points away from `center`.
void ExpectOutward(const BuildInput& input, Vector3 center, const char* what) {
    // Takes the cross product of two edges as the normal and compares it with the direction from
    // `center` to the triangle's centroid. This holds only for convex shapes with `center` inside.
    // The comparison is strict, so a degenerate triangle, whose normal is zero, fails too.
    for (std::size_t t = 0; t < input.TriangleCount(); ++t) {
        const Vector3 a = input.vertices[input.triangles[3 * t]], b = input.vertices[input.triangles[3 * t + 1]],
                      c = input.vertices[input.triangles[3 * t + 2]];
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        ASSERT_GT(Vector3::Dot(normal, (a + b + c) / 3.0f - center), 0.0f) << what << ", triangle " << t;
    }
}

TEST_F(StaticGeometryTest, OnlyEnabledSolidCollidersWithoutABodyOnTheMaskedLayersCount) {
    struct Case {
        const char* what;
        std::function<void(eng::SceneObject&, eng::BoxCollider&)> change;
        int mask;
        bool counts;
    };
    // The change runs after the box is added and before gathering, so a row can alter the object,
    // the collider or the hierarchy.
    const std::vector<Case> cases = {
        {"a plain box", [](auto&, auto&) {}, eng::ALL_LAYERS, true},
        {"a trigger", [](auto&, auto& b) { b.isTrigger = true; }, eng::ALL_LAYERS, false},
        {"disabled", [](auto&, auto& b) { b.SetEnabled(false); }, eng::ALL_LAYERS, false},
        {"object switched off", [](auto& o, auto&) { o.SetActive(false); }, eng::ALL_LAYERS, false},
        {"on a body", [](auto& o, auto&) { o.template AddComponent<eng::RigidBody>(); }, eng::ALL_LAYERS, false},
        {"below a kinematic body",
         [this](auto& o, auto&) {
             // The body sits on the parent, not on the box's own object: a box carried by a body
             // above it can move, even if that body is kinematic.
             eng::SceneObject& parent = At({0, 0, 0}, "parent");
             parent.AddComponent<eng::RigidBody>().isKinematic = true;
             o.GetTransform().SetParent(&parent.GetTransform());
         },
         eng::ALL_LAYERS, false},
        {"layer masked out", [](auto& o, auto&) { o.SetLayer(5); }, ~(1 << 5), false},
        {"layer in the mask", [](auto& o, auto&) { o.SetLayer(5); }, 1 << 5, true},
        {"size not finite", [](auto&, auto& b) { b.size.x = std::numeric_limits<float>::infinity(); }, eng::ALL_LAYERS,
         false},
    };
    for (const Case& c : cases) {
        eng::SceneObject& o = At({1, 2, 3}, c.what);
        auto& box = o.AddComponent<eng::BoxCollider>();
        c.change(o, box);
        const BuildInput input = Gather(c.mask);
        // A box has 6 faces of 2 triangles, hence 12 when it counts.
        EXPECT_EQ(input.TriangleCount(), c.counts ? 12u : 0u) << c.what;
        // Destroys from the root because one case hangs the object below a parent; removing just
        // the object would leave that parent behind for later cases.
        W().DestroyImmediate(o.GetTransform().Root().Object());
    }

    At({0, 0, 0}).AddComponent<MovingCapsule>();
    EXPECT_TRUE(Gather().Empty()) << "a type derived from a collider is no static geometry";
}

TEST_F(StaticGeometryTest, ShapesAreClosedAndFaceOutwardInTheirWorldPose) {
    eng::SceneObject& boxObject = At({2, 1, 0}, "box");
    boxObject.GetTransform().SetEulerAngles({0, 30, 0});
    boxObject.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = boxObject.AddComponent<eng::BoxCollider>();
    box.size = {1, 2, 3};
    box.center = {0, 0.5f, 0};
    BuildInput input = Gather();
    ASSERT_EQ(input.TriangleCount(), 12u);
    // The object's y of 1 plus the collider's centre offset of 0.5 gives 1.5; turning about y
    // leaves that offset alone.
    ExpectOutward(input, {2, 1.5f, 0}, "box");
    float top = -1e9f;
    for (Vector3 v : input.vertices)
        top = std::fmax(top, v.y);
    EXPECT_NEAR(top, 1.5f + 1.0f, 1e-5) << "centre and size applied";
    W().DestroyImmediate(boxObject);

    eng::SceneObject& sphereObject = At({0, 3, 0}, "sphere");
    sphereObject.AddComponent<eng::SphereCollider>().radius = 2;
    input = Gather();
    ASSERT_GT(input.TriangleCount(), 50u);
    ExpectOutward(input, {0, 3, 0}, "sphere");
    for (Vector3 v : input.vertices)
        ASSERT_NEAR(Vector3::Distance(v, {0, 3, 0}), 2, 1e-4);
    W().DestroyImmediate(sphereObject);

    eng::SceneObject& capsuleObject = At({0, 0, 0}, "capsule");
    auto& capsule = capsuleObject.AddComponent<eng::CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4;
    capsule.direction = 2; // along z: from z = -2 to 2
    input = Gather();
    ExpectOutward(input, {0, 0, 0}, "capsule");
    float zMin = 1e9f, zMax = -1e9f;
    for (Vector3 v : input.vertices) {
        zMin = std::fmin(zMin, v.z);
        zMax = std::fmax(zMax, v.z);
        // How far the vertex lies beyond the straight middle part, which runs from z = -1.5 to
        // 1.5. At z = 1.8 this is 0.3, so x and y must make up 0.4 to reach the radius of 0.5; in
        // the middle it is 0 and x and y alone must give the radius.
        const float along = v.z > 1.5f ? v.z - 1.5f : (v.z < -1.5f ? v.z + 1.5f : 0.0f);
        ASSERT_NEAR(std::hypot(v.x, v.y, along), 0.5f, 1e-4) << "on the capsule's surface";
    }
    // The surface check alone would also pass for vertices that never reach the tips of the caps.
    EXPECT_NEAR(zMin, -2, 1e-4);
    EXPECT_NEAR(zMax, 2, 1e-4);
}

TEST_F(StaticGeometryTest, TheSameSceneGivesTheSameInputBitForBit) {
    At({0, -0.5f, 0}, "floor").AddComponent<eng::BoxCollider>().size = {10, 1, 10};
    eng::SceneObject& crate = At({1, 0.5f, 1}, "crate");
    crate.AddComponent<eng::BoxCollider>();
    auto& link = At({0, 0, 0}, "link").AddComponent<eng::nav::NavLink>();
    link.endPoint = {0, 1, 2};
    const BuildInput first = Gather(), second = Gather();
    ASSERT_EQ(first.links.size(), 1u);
    EXPECT_TRUE(first.SameAs(second));
    EXPECT_EQ(first.Hash({}), second.Hash({}));
    eng::nav::BuildSettings finer;
    finer.cellSize = 0.1f;
    EXPECT_NE(first.Hash({}), first.Hash(finer)) << "the settings are part of the key";

    // One millimetre is enough: a key that rounded positions could take the moved crate for the
    // old one.
    crate.GetTransform().SetPosition({1, 0.5f, 1.001f});
    const BuildInput moved = Gather();
    EXPECT_FALSE(first.SameAs(moved));
    EXPECT_NE(first.Hash({}), moved.Hash({}));
}

} // namespace
