/*
 * Checks that a constraint turns its object's forward axis towards the weighted mean of its source
 * positions. One object goes through all the steps in turn, each changing a setting and running
 * one frame before the direction is read, so every step starts from the rotation the last one
 * left.
 */
#include "engine/anim/LookAtConstraint.h"

#include "engine/core/Transform.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::LookAtConstraint;
using eng::Vector3;

class LookAtConstraintTest : public test::WorldFixture {
protected:
    eng::Transform& Point(const char* name, Vector3 position) {
        eng::Transform& t = W().CreateObject(name).GetTransform();
        t.SetPosition(position);
        return t;
    }
    static void ExpectNear(Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
};

TEST_F(LookAtConstraintTest, ForwardPointsAtTheWeightedSourcesAfterTheFramesMovement) {
    eng::Transform& self = Point("Label", {0, 0, 0});
    auto& constraint = self.Object().AddComponent<LookAtConstraint>();
    eng::Transform& a = Point("A", {10, 0, 0});
    eng::Transform& b = Point("B", {0, 0, 10});
    constraint.sources = {{eng::Ref<eng::Transform>(&a), 1.0f}, {eng::Ref<eng::Transform>(&b), 1.0f}};
    Frames(1);
    ExpectNear(self.Forward(), {0, 0, 1}); // inactive: nothing turns

    constraint.constraintActive = true;
    Frames(1);
    ExpectNear(self.Forward(), Vector3{1, 0, 1}.Normalized());
    // The aim point is the sum of weight times position over the total weight: x = 10 * 1 / 4 =
    // 2.5 and z = 10 * 3 / 4 = 7.5.
    constraint.sources[1].weight = 3.0f;
    b.SetPosition({0, 0, 10});
    Frames(1);
    ExpectNear(self.Forward(), Vector3{2.5f, 0, 7.5f}.Normalized());

    constraint.SetSingleSource(&b);
    constraint.rotationOffset = {0, 180, 0};
    Frames(1);
    ExpectNear(self.Forward(), {0, 0, -1}); // the offset turns its back to the source
    ExpectNear(self.Up(), {0, 1, 0});

    W().Destroy(b.Object());
    // Clears the turn left by the offset; otherwise the check could not tell "left alone" from
    // "still turned".
    self.SetRotation({});
    Frames(1);
    ExpectNear(self.Forward(), {0, 0, 1}); // without a live source it stays as it is
}

} // namespace
