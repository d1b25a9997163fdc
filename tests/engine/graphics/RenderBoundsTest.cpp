/*
 * Checks the axis-aligned boxes computed around drawn shapes, first in a shape's own space, then
 * in the world. Expected local boxes are written out by hand, while the world box is held against
 * the real mesh vertices, sent through the same part and object matrices as drawing needs. A last
 * check feeds a bare rotation to the box transform, so its arithmetic can be followed without any
 * object. Comparisons allow a small tolerance for float rounding.
 */
#include "engine/graphics/RenderBounds.h"

#include "engine/core/World.h"
#include "engine/graphics/ShapeParts.h"
#include "engine/graphics/WorldMatrix.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using eng::Bounds;
using eng::Shape;
using eng::Vector3;

class RenderBoundsTest : public test::WorldFixture {};

TEST_F(RenderBoundsTest, LocalBoxesAreTheExtentOfTheDrawnParts) {
    struct Case {
        const char* what;
        Shape shape;
        Vector3 size;
        Vector3 min, max;
    };
    // Some sizes carry a number that must not count: the sphere's z of 9 still gives a half depth
    // of 0.5, taken from x, and the plane's y of 7 gives no height. A capsule 2 wide and 1 high
    // cannot be lower than its round ends, so its box is 2 high.
    const Case cases[] = {
        {"box", Shape::Box, {1, 2, 3}, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"stretched sphere", Shape::Sphere, {1, 3, 9}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"capsule", Shape::Capsule, {1, 3, 0}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"capsule lower than wide", Shape::Capsule, {2, 1, 0}, {-1, -1, -1}, {1, 1, 1}},
        {"plane", Shape::Plane, {4, 7, 2}, {-2, 0, -1}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds b = eng::LocalShapeBounds(c.shape, c.size);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.Min()[a], c.min[a], 1e-5f) << "axis " << a;
            EXPECT_NEAR(b.Max()[a], c.max[a], 1e-5f) << "axis " << a;
        }
    }
}

TEST_F(RenderBoundsTest, TheWorldBoxHoldsEveryDrawnVertexUnderTurnedScaledParents) {
    auto& root = W().CreateObject("root");
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalRotation(eng::Quaternion::Euler(0, 45, 0));
    // Uneven scale above a turned child shears the child, which no single position, rotation and
    // scale can express. A box built from such a triple would miss vertices here.
    root.GetTransform().SetLocalScale({2, 1, 0.5f});
    auto& leaf = W().CreateObject("leaf");
    leaf.GetTransform().SetParent(&root.GetTransform(), false);
    leaf.GetTransform().SetLocalPosition({0, 1, 4});
    leaf.GetTransform().SetLocalRotation(eng::Quaternion::Euler(30, 0, 20));
    auto& r = leaf.AddComponent<eng::ShapeRenderer>();

    for (const Shape shape : {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Plane}) {
        SCOPED_TRACE(static_cast<int>(shape));
        r.shape = shape;
        r.size = {1, 2.5f, 0.75f};
        const Bounds b = eng::RenderBounds(r);
        const eng::Matrix4x4 toWorld = eng::LocalToWorldMatrix(leaf.GetTransform());
        const eng::ShapeParts parts = eng::ShapePartsOf(shape, r.size);
        // Starts inside out, so the first vertex replaces both corners.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (int i = 0; i < parts.count; ++i) {
            const eng::ShapePart& part = parts.parts[static_cast<std::size_t>(i)];
            for (const Vector3 p : eng::MakePrimitiveMesh(part.mesh).positions) {
                const Vector3 q = (toWorld * part.local).MultiplyPoint3x4(p);
                lo = Vector3::Min(lo, q);
                hi = Vector3::Max(hi, q);
            }
        }
        for (int a = 0; a < 3; ++a) {
            // One-sided on purpose: the box may be larger than the vertices need, as with a turned
            // sphere, but must not cut any off.
            EXPECT_LE(b.Min()[a], lo[a] + 1e-4f) << "axis " << a;
            EXPECT_GE(b.Max()[a], hi[a] - 1e-4f) << "axis " << a;
            // A box's own corners are drawn vertices: for it the world box is tight.
            if (shape == Shape::Box) {
                EXPECT_NEAR(b.Min()[a], lo[a], 1e-4f) << "axis " << a;
                EXPECT_NEAR(b.Max()[a], hi[a], 1e-4f) << "axis " << a;
            }
        }
    }
}

TEST_F(RenderBoundsTest, ATurnedBoxGrows) {
    // The box has half extents of 1. Turned by 45° about y, its x and z extents each become cos
    // 45° + sin 45° = 1.414, while y stays 1. The centre (1, 0, 0) goes to (0.707, 0, -0.707).
    const Bounds b =
        eng::TransformBounds(eng::Matrix4x4::Rotate(eng::Quaternion::Euler(0, 45, 0)), Bounds({1, 0, 0}, {2, 2, 2}));
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.center.x, std::sqrt(0.5f), 1e-5f) << "the centre turns as a point";
    EXPECT_NEAR(b.center.z, -std::sqrt(0.5f), 1e-5f);
}

} // namespace
