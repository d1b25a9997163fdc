/*
 * Places colliders in a test world and asks the physics queries about them, mostly with a ray
 * along +z whose hit distance gives away the exact face it met. The tests share one rhythm: build,
 * query, change something, query again, so that a shape or pose left stale shows as a wrong
 * distance or name. Transform moves and setter calls must count in the very next query, while
 * plain field writes are only checked after a frame or a SyncTransforms call. The last test turns
 * to the type registry, comparing the fields each type lists, in order, before casting at a
 * collider made by name.
 */
#include "engine/physics/Collider.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Quaternion;
using eng::Ray;
using eng::Vector3;
using test::PhysicsFixture;

class ColliderTest : public PhysicsFixture {
protected:
    /// Distance to the first hit of the ray from `origin` along `direction`, or -1 for none.
    float HitDistance(Vector3 origin, Vector3 direction = {0, 0, 1}) {
        auto hit = physics.Raycast(Ray(origin, direction));
        // A miss becomes -1, which no real distance can equal, so hits and misses can be checked
        // with the same float comparisons.
        return hit ? hit->distance : -1.0f;
    }
};

// Each case must take the box out of queries straight away, without a frame in between. Cases that
// can be undone must bring it back just as promptly, and every case must end with no collider left
// in the world.
TEST_F(ColliderTest, LeavesQueriesWhenSwitchedOffInAnyWayAndComesBack) {
    struct Case {
        const char* what;
        std::function<void(eng::BoxCollider&, eng::SceneObject& parent)> off;
        std::function<void(eng::BoxCollider&, eng::SceneObject& parent)> on; // null: gone for good
    };
    // The destroying cases have no way back, so their second function is null and the loop skips
    // the return check for them.
    const std::vector<Case> cases = {
        {"collider disabled", [](auto& c, auto&) { c.SetEnabled(false); }, [](auto& c, auto&) { c.SetEnabled(true); }},
        {"object switched off", [](auto& c, auto&) { c.Object().SetActive(false); },
         [](auto& c, auto&) { c.Object().SetActive(true); }},
        {"parent switched off", [](auto&, auto& p) { p.SetActive(false); }, [](auto&, auto& p) { p.SetActive(true); }},
        {"collider destroyed", [this](auto& c, auto&) { W().Destroy(c); }, nullptr},
        {"object destroyed", [this](auto& c, auto&) { W().Destroy(c.Object()); }, nullptr},
        {"parent destroyed", [this](auto&, auto& p) { W().Destroy(p); }, nullptr},
    };
    for (const Case& c : cases) {
        eng::SceneObject& parent = ObjectAt({0, 0, 0}, "parent");
        // The object takes the case's text as its name, so the name a ray returns proves that it
        // met this case's box and not a leftover from an earlier one.
        eng::BoxCollider& box = BoxAt({0, 0, 5}, c.what);
        box.GetTransform().SetParent(&parent.GetTransform());
        ASSERT_EQ(HitName({0, 0, 0}), c.what);

        c.off(box, parent);
        // Destroyed colliders are freed at the end of the frame; they leave queries at once.
        EXPECT_EQ(HitName({0, 0, 0}), "") << c.what;
        // An overlap query around the box's centre backs up the ray, so removal is checked for two
        // kinds of query.
        EXPECT_TRUE(physics.OverlapSphere({0, 0, 5}, 1).empty()) << c.what;
        if (c.on) {
            c.on(box, parent);
            EXPECT_EQ(HitName({0, 0, 0}), c.what) << c.what;
            // A restored box is still alive here. Destroying the parent takes it along, so these
            // cases reach the checks below in the same state as the destroying ones.
            W().Destroy(parent);
        }
        // The frame lets the delayed destruction finish. Only then is the collider count expected
        // to be zero, which also gives the next case an empty world.
        Frames(1);
        EXPECT_EQ(HitName({0, 0, 0}), "") << c.what;
        EXPECT_EQ(physics.ColliderCount(), 0u) << c.what;
    }
}

TEST_F(ColliderTest, CollidersOnObjectsBuiltWithActivationHeldJoinWhenActivated) {
    // While the hold lasts, a new object is built without being activated, so its collider must
    // not be found yet. After the release the object is still activated by an explicit call.
    eng::ActivationHold hold(W());
    eng::BoxCollider& box = BoxAt({0, 0, 5}, "loaded");
    EXPECT_EQ(HitName({0, 0, 0}), "");
    hold.Release();
    W().Activate(box.Object());
    EXPECT_EQ(HitName({0, 0, 0}), "loaded");
}

TEST_F(ColliderTest, MovesOfTheObjectOrAnyAncestorShowInTheNextQuery) {
    eng::SceneObject& grandparent = ObjectAt({0, 0, 0}, "grandparent");
    eng::SceneObject& parent = ObjectAt({0, 0, 0}, "parent");
    parent.GetTransform().SetParent(&grandparent.GetTransform());
    eng::BoxCollider& box = BoxAt({0, 0, 5}, "box");
    box.GetTransform().SetParent(&parent.GetTransform());
    // The box is 1 deep and centred at z 5, so its near face is at 4.5. The distances below follow
    // the same sum: centre minus half the depth, measured from the ray's origin.
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 4.5f);

    parent.GetTransform().SetPosition({0, 0, 10}); // the box is now at z 15
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 14.5f);

    grandparent.GetTransform().SetPosition({20, 0, 0});
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), -1.0f);
    EXPECT_FLOAT_EQ(HitDistance({20, 0, 0}), 14.5f);

    // The box sits 15 along the grandparent's z. Turned a quarter about up, that offset points
    // along x from the grandparent at x 20, so the centre lands at x 35 and a ray along +x from
    // the world origin meets it at 34.5.
    grandparent.GetTransform().SetRotation(Quaternion::AngleAxis(90.0f, Vector3::up)); // z turns to x
    EXPECT_FLOAT_EQ(HitDistance({20, 0, 0}), -1.0f);
    EXPECT_NEAR(HitDistance({0, 0, 0}, {1, 0, 0}), 34.5f, 1e-4f);

    // Moved under another parent: the old one may go away.
    eng::SceneObject& other = ObjectAt({0, 100, 0}, "other");
    // Passing false keeps the local pose instead of the world pose: the box stays 5 along its new
    // parent's z, at world (0, 100, 5). With the world pose kept, the ray at y 100 would miss it.
    box.GetTransform().SetParent(&other.GetTransform(), false);
    // Destroying the grandparent takes the old parent with it. The box has to survive this and go
    // on following its new parent alone.
    W().DestroyImmediate(grandparent);
    EXPECT_NEAR(HitDistance({0, 100, 0}), 4.5f, 1e-4f);

    // The scale acts on the local offset as well as on the size: 5 * 4 puts the centre at z 20,
    // and half of the depth of 4 puts the near face at 18.
    other.GetTransform().SetLocalScale({1, 1, 4}); // the box is now 4 deep, from z 18 to 22
    EXPECT_NEAR(HitDistance({0, 100, 0}), 18.0f, 1e-4f);
}

// Puts seven levels between the root and the box, then moves the root and a level just below it,
// so a watch that covered only the nearest ancestors would return old distances.
TEST_F(ColliderTest, DeepHierarchiesAreWatchedAllTheWayUp) {
    eng::SceneObject& root = ObjectAt({0, 0, 0}, "root");
    eng::Transform* at = &root.GetTransform();
    for (int i = 0; i < 7; ++i) {
        eng::SceneObject& level = ObjectAt({0, 0, 0}, "level");
        // Parenting with false leaves each level at a zero local offset, so the whole chain starts
        // at the origin and the box's own z of 5 is the only offset.
        level.GetTransform().SetParent(at, false);
        at = &level.GetTransform();
    }
    eng::BoxCollider& box = BoxAt({0, 0, 0}, "deep");
    box.GetTransform().SetParent(at, false);
    box.GetTransform().SetLocalPosition({0, 0, 5});
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 4.5f);
    root.GetTransform().SetPosition({0, 0, 3});
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 7.5f);
    // The first child of the root is the topmost level. Its offset of 1 adds to the root's 3 and
    // the box's 5, giving a centre at 9 and a near face at 8.5.
    root.GetTransform().GetChild(0)->SetLocalPosition({0, 0, 1});
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 8.5f);
}

TEST_F(ColliderTest, FieldsSetThroughSettersShowInTheNextQuery) {
    eng::BoxCollider& box = BoxAt({0, 0, 10}, "box");
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 9.5f);
    box.SetSize({1, 1, 4});
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 8.0f);
    // The centre offset moves the shape, not the object: 10 - 2 = 8, less half of the depth of 4,
    // gives 6.
    box.SetCenter({0, 0, -2});
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 6.0f);
    box.isTrigger = true; // read by every query
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, eng::ALL_LAYERS, eng::QueryTriggers::Ignore), "");

    eng::SphereCollider& sphere = SphereAt({0, 0, 30}, "sphere");
    // This ray starts at z 20, past the box, which now ends at z 10, so only the sphere can be
    // met. The capsule's rays start at z 40 for the same reason.
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 20}), 9.5f);
    sphere.SetRadius(2.0f);
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 20}), 8.0f);

    eng::CapsuleCollider& capsule = ObjectAt({0, 0, 50}, "capsule").AddComponent<eng::CapsuleCollider>();
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 40}), 9.5f);
    capsule.SetDirection(2); // now 2 long along z
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 40}), 9.0f);
    // The height counts from tip to tip, caps included. A height of 4 reaches 2 towards the ray,
    // from z 50 to 48, which is 8 from the ray's start.
    capsule.SetHeight(4.0f);
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 40}), 8.0f);
    capsule.SetRadius(0.25f);
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 40}), 8.0f);     // same tip
    EXPECT_FLOAT_EQ(HitDistance({0, 0.3f, 40}), -1.0f); // thinner
}

TEST_F(ColliderTest, FieldsWrittenDirectlyShowFromTheNextFrame) {
    eng::BoxCollider& box = BoxAt({0, 0, 10}, "box");
    box.size = {1, 1, 2}; // before the first query: used as the shape is first built
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 9.0f);
    box.size = {1, 1, 4};
    box.center = {0, 0, -1};
    Frames(1);
    // Both writes have to be picked up together: the centre is at 10 - 1 = 9, and half of the new
    // depth of 4 brings the near face to 7.
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 7.0f);
    box.size = {1, 1, 1};
    // SyncTransforms picks up direct writes without waiting for a frame. The centre offset of -1
    // is still in force, so the near face is at 9 - 0.5 = 8.5.
    physics.SyncTransforms();
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 8.5f);
}

TEST_F(ColliderTest, ShapesScaleWithTheObject) {
    struct Case {
        const char* what;
        std::function<void(eng::SceneObject&)> add;
        Vector3 scale;
        Vector3 origin; // rays go along +z towards the object at z 10
        float distance; // -1: a miss
    };
    // These helpers return functions that hold copies of their arguments, so a case can add its
    // component long after the helper has returned.
    auto box = [](Vector3 size, Vector3 center = {}) {
        return [=](eng::SceneObject& o) {
            auto& c = o.AddComponent<eng::BoxCollider>();
            c.size = size;
            c.center = center;
        };
    };
    auto sphere = [](float radius) {
        return [=](eng::SceneObject& o) { o.AddComponent<eng::SphereCollider>().radius = radius; };
    };
    auto capsule = [](float radius, float height, int direction) {
        return [=](eng::SceneObject& o) {
            auto& c = o.AddComponent<eng::CapsuleCollider>();
            c.radius = radius;
            c.height = height;
            c.direction = direction;
        };
    };
    // The distances come from the scaled shape. In "box centre is scaled" the centre offset 1
    // doubles to 2, so the box is centred at z 12 and, being 2 deep, starts at 11. The sideways
    // sphere has radius 0.5 * 3 = 1.5; at x 1.4 its surface is sqrt(2.25 - 1.96), about 0.54,
    // before the centre. A capsule of height 2 scaled by 3 along its axis is 6 long, so its tip is
    // at 7.
    const std::vector<Case> cases = {
        {"box per axis: z", box({1, 1, 1}), {1, 1, 4}, {0, 0, 0}, 8.0f},
        {"box per axis: x reaches", box({1, 1, 1}), {3, 1, 1}, {1.4f, 0, 0}, 9.5f},
        {"box per axis: y does not", box({1, 1, 1}), {3, 1, 1}, {0, 0.6f, 0}, -1.0f},
        {"box centre is scaled", box({1, 1, 1}, {0, 0, 1}), {2, 2, 2}, {0, 0, 0}, 11.0f},
        {"box mirrored", box({1, 1, 1}), {-2, 1, 1}, {0.9f, 0, 0}, 9.5f},
        {"negative size", box({-2, -2, -2}), {1, 1, 1}, {0, 0, 0}, 9.0f},
        {"sphere by its largest axis", sphere(0.5f), {1, 3, 1}, {0, 0, 0}, 8.5f},
        {"sphere by its largest axis, sideways",
         sphere(0.5f),
         {1, 1, 3},
         {1.4f, 0, 0},
         10.0f - std::sqrt(2.25f - 1.96f)},
        {"capsule height by its axis", capsule(0.5f, 2, 2), {1, 1, 3}, {0, 0, 0}, 7.0f},
        {"capsule radius by the larger other axis", capsule(0.5f, 2, 1), {2, 1, 1}, {0, 0, 0}, 9.0f},
        // Radius 1 after scale but only 1 high: a sphere of radius 1, no taller.
        {"capsule squashed to a sphere", capsule(0.5f, 1, 1), {2, 1, 2}, {0, 1.01f, 0}, -1.0f},
        {"capsule squashed to a sphere, its middle", capsule(0.5f, 1, 1), {2, 1, 2}, {0, 0, 0}, 9.0f},
    };
    for (const Case& c : cases) {
        eng::SceneObject& o = ObjectAt({0, 0, 10}, c.what);
        o.GetTransform().SetLocalScale(c.scale);
        c.add(o);
        EXPECT_NEAR(HitDistance(c.origin), c.distance, 1e-4f) << c.what;
        // Destroyed at once, as the next case puts its object in the same place.
        W().DestroyImmediate(o);
    }

    // Through a parent's scale too.
    eng::SceneObject& parent = ObjectAt({0, 0, 0}, "parent");
    parent.GetTransform().SetLocalScale({1, 1, 2});
    eng::BoxCollider& child = BoxAt({0, 0, 0}, "child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({0, 0, 5}); // world z 10, 2 deep
    // The parent's scale doubles both the child's offset, from 5 to 10, and its depth, from 1 to
    // 2, hence 10 - 1 = 9.
    EXPECT_NEAR(HitDistance({0, 0, 0}), 9.0f, 1e-4f);
}

TEST_F(ColliderTest, ACapsuleWithABadDirectionLiesAlongYAndWarnsOnce) {
    eng::LogCapture log(W().GetLog());
    eng::CapsuleCollider& capsule = ObjectAt({0, 0, 10}, "odd").AddComponent<eng::CapsuleCollider>();
    // Elsewhere in these tests 1 stands for y and 2 for z; 7 matches no axis. The upper cap's
    // centre is at y 0.5, so a ray at 0.9 passes 0.4 above it and meets the surface sqrt(0.25 -
    // 0.16) = 0.3 before z 10.
    capsule.direction = 7;
    // Along y its upper cap is met 0.9 up; along x or z the ray would pass it.
    EXPECT_NEAR(HitDistance({0, 0.9f, 0}), 9.7f, 1e-4f);
    EXPECT_NEAR(HitDistance({0, 0.9f, 0}), 9.7f, 1e-4f);
    // Two queries ran against the same bad value, yet one warning is expected, so a collider
    // queried many times does not flood the log.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "'odd'"));
}

TEST_F(ColliderTest, ANonFinitePoseTakesTheColliderOutUntilItIsFiniteAgain) {
    eng::LogCapture log(W().GetLog());
    eng::BoxCollider& box = BoxAt({0, 0, 10}, "lost");
    EXPECT_EQ(HitName({0, 0, 0}), "lost");
    box.GetTransform().SetPosition({0, 0, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(HitName({0, 0, 0}), "");
    // The box asked about is large enough to hold the collider's last good position, so an empty
    // answer shows that the old pose is not used in place of the bad one.
    EXPECT_TRUE(physics.OverlapBox({0, 0, 0}, {100, 100, 100}).empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "'lost'"));
    // A finite position is enough to bring the collider back; nothing has to be enabled or added
    // again.
    box.GetTransform().SetPosition({0, 0, 10});
    EXPECT_EQ(HitName({0, 0, 0}), "lost");
}

// Records the names of the fields a component lists.
class FieldNames final : public eng::FieldVisitor {
public:
    // Names are kept in the order they are visited, so comparing the whole vector checks the order
    // of the fields as well as their presence. Values are ignored, and a struct or an array adds
    // just its own name.
    std::vector<std::string> names;
    void Bool(std::string_view n, bool&) override { names.emplace_back(n); }
    void Int(std::string_view n, std::int32_t&) override { names.emplace_back(n); }
    void Float(std::string_view n, float&) override { names.emplace_back(n); }
    void String(std::string_view n, std::string&) override { names.emplace_back(n); }
    void Vec2(std::string_view n, eng::Vector2&) override { names.emplace_back(n); }
    void Vec3(std::string_view n, Vector3&) override { names.emplace_back(n); }
    void Quat(std::string_view n, Quaternion&) override { names.emplace_back(n); }
    void Col(std::string_view n, eng::Color&) override { names.emplace_back(n); }
    void Curve(std::string_view n, eng::AnimationCurve&) override { names.emplace_back(n); }
    void Enum(std::string_view n, eng::EnumSlot&) override { names.emplace_back(n); }
    void Reference(std::string_view n, eng::RefSlot&) override { names.emplace_back(n); }
    void Template(std::string_view n, eng::TemplateRef&) override { names.emplace_back(n); }
    void AssetField(std::string_view n, eng::AssetSlot&) override { names.emplace_back(n); }
    void Array(std::string_view n, eng::ArraySlot&) override { names.emplace_back(n); }
    void Struct(std::string_view n, eng::StructSlot&) override { names.emplace_back(n); }
};

TEST_F(ColliderTest, TypesAreRegisteredWithTheirFieldsForSceneFiles) {
    eng::RegisterPhysicsTypes();
    eng::RegisterPhysicsTypes(); // a second time changes nothing
    auto& registry = eng::TypeRegistry::Instance();
    const eng::TypeInfo* base = registry.Find("Collider");
    ASSERT_TRUE(base);
    // An abstract type can be found and used as a base in IsA, but has no create function.
    EXPECT_FALSE(base->create) << "Collider is abstract";
    EXPECT_TRUE(base->IsA(eng::TypeOf<eng::Behavior>()));

    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    // The field shared by all colliders comes first, then those of the concrete type. Adding,
    // removing or reordering a visited field means changing the matching list here.
    const Case cases[] = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"CharacterController",
         {"isTrigger", "center", "slopeLimit", "stepOffset", "skinWidth", "minMoveDistance", "radius", "height"}},
    };
    for (const Case& c : cases) {
        const eng::TypeInfo* info = registry.Find(c.type);
        ASSERT_TRUE(info) << c.type;
        EXPECT_TRUE(info->IsA(*base)) << c.type;
        auto made = registry.Create(c.type);
        ASSERT_TRUE(made) << c.type;
        FieldNames names;
        info->visitFields(*made, names);
        EXPECT_EQ(names.names, c.fields) << c.type;
    }

    const eng::TypeInfo* body = registry.Find("RigidBody");
    ASSERT_TRUE(body);
    auto madeBody = registry.Create("RigidBody");
    FieldNames bodyFields;
    body->visitFields(*madeBody, bodyFields);
    EXPECT_EQ(bodyFields.names, (std::vector<std::string>{"mass", "drag", "angularDrag", "useGravity", "isKinematic",
                                                          "interpolation", "constraints"}));
    const eng::TypeInfo* joint = registry.Find("CharacterJoint");
    ASSERT_TRUE(joint);
    auto madeJoint = registry.Create("CharacterJoint");
    FieldNames jointFields;
    joint->visitFields(*madeJoint, jointFields);
    EXPECT_EQ(jointFields.names,
              (std::vector<std::string>{"connectedBody", "anchor", "axis", "swingAxis", "lowTwistLimit",
                                        "highTwistLimit", "swing1Limit", "swing2Limit"}));

    // A collider made by name (as a scene load does) takes part once its object has it.
    eng::SceneObject& o = ObjectAt({0, 0, 10}, "by name");
    auto made = registry.Create("SphereCollider");
    // The radius is set before any object owns the collider, so the first query already has to use
    // it: 10 - 2 = 8.
    static_cast<eng::SphereCollider&>(*made).radius = 2.0f;
    o.AddComponent(made, registry.Find("SphereCollider")->phases);
    EXPECT_FLOAT_EQ(HitDistance({0, 0, 0}), 8.0f);
}

} // namespace
