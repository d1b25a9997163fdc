/*
 * Checks how a transform's local pose, its parent chain and its world pose agree, using small
 * hierarchies whose results can be worked out by hand. Each test builds its objects in the
 * fixture's World through one helper that attaches with the local pose kept, then compares vectors
 * within a tolerance because rotations leave rounding errors.
 */
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

namespace {

using eng::Quaternion;
using eng::Space;
using eng::Transform;
using eng::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public test::WorldFixture {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        Transform& t = W().CreateObject(name).GetTransform();
        if (parent) t.SetParent(parent, false);
        return t;
    }
};

// The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved
// by the parent's (1, 0, 0) to give (3, 0, 0). Directions ignore scale while vectors keep it,
// hence 1 against 2 below.
TEST_F(TransformTest, WorldPoseComposesDownTheHierarchy) {
    Transform& p = Make("P");
    p.SetPosition({1, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0)); // +z turns to +x
    p.SetLocalScale({2, 2, 2});
    Transform& c = Make("C", &p);
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {3, 0, 0});
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});
    ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 1});
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p.InverseTransformVector({2, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Transform& p = Make("P");
    p.SetPosition({0, 5, 0});
    p.SetEulerAngles({0, 180, 0});
    Transform& a = Make("A");
    a.SetPosition({1, 0, 0});
    a.SetParent(&p, true);
    ExpectNear(a.Position(), {1, 0, 0});
    // The world offset from P is (1, -5, 0), and undoing the half turn about y flips x.
    ExpectNear(a.LocalPosition(), {-1, -5, 0});
    Transform& b = Make("B");
    b.SetLocalPosition({1, 0, 0});
    b.SetParent(&p, false);
    ExpectNear(b.Position(), {-1, 5, 0});
    // The default second argument keeps the world pose, so B stays where P had put it.
    b.SetParent(nullptr);
    ExpectNear(b.Position(), {-1, 5, 0});
    EXPECT_EQ(b.Object().GetScene(), p.Object().GetScene());
}

TEST_F(TransformTest, CyclesAreRefusedAndIsChildOfCountsItself) {
    eng::LogCapture log(W().GetLog());
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    a.SetParent(&c);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "own descendant"));
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_TRUE(a.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_EQ(&c.Root(), &a);
    EXPECT_EQ(a.Find("B"), &b);
    EXPECT_EQ(a.Find("B/C"), &c);
    EXPECT_EQ(a.Find("C"), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndRotateInSelfOrWorldSpace) {
    Transform& p = Make("P");
    Transform& a = Make("A", &p);
    Transform& b = Make("B", &p);
    b.SetSiblingIndex(0);
    EXPECT_EQ(p.GetChild(0), &b);
    EXPECT_EQ(a.SiblingIndex(), 1);

    Transform& t = Make("T");
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({90, 0, 0}, Space::Self); // pitch about its own right axis (world -z after the yaw)
    ExpectNear(t.Forward(), {0, -1, 0});
    Transform& u = Make("U");
    u.SetEulerAngles({0, 90, 0});
    u.Rotate({90, 0, 0}, Space::World); // pitch about world x: forward (+x) stays
    ExpectNear(u.Forward(), {1, 0, 0});
    // After yaw and pitch the local z axis points along world -y, so one unit forward lands on (0,
    // -1, 0).
    t.Translate({0, 0, 1}, Space::Self);
    ExpectNear(t.Position(), {0, -1, 0});
}

} // namespace
