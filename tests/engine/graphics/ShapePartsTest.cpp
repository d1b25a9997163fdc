/*
 * Checks how shapes are broken down into primitive meshes, each placed by a local matrix, and how
 * nested transforms combine into one world matrix. Shapes are judged by their real vertices: every
 * mesh point goes through its part's matrix, and the extent of the result is compared with the
 * size asked for. Capsules get a closer look, since they are put together from several parts. The
 * world matrix is held against the transform's own point conversion.
 */
#include "engine/graphics/ShapeParts.h"

#include "engine/core/World.h"
#include "engine/graphics/WorldMatrix.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Shape;
using eng::Vector3;

struct Box3 {
    Vector3 min, max;
};

/// The extent of every vertex of a shape's parts, in the shape's object space.
Box3 ExtentOf(Shape shape, Vector3 size) {
    const eng::ShapeParts parts = eng::ShapePartsOf(shape, size);
    // Starts inside out, so the first vertex sets both corners. A shape without parts would come
    // back inside out and fail the comparison.
    Box3 b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (int i = 0; i < parts.count; ++i) {
        const eng::ShapePart& part = parts.parts[static_cast<std::size_t>(i)];
        for (const Vector3 p : eng::MakePrimitiveMesh(part.mesh).positions) {
            const Vector3 q = part.local.MultiplyPoint3x4(p);
            b.min = Vector3::Min(b.min, q);
            b.max = Vector3::Max(b.max, q);
        }
    }
    return b;
}

TEST(ShapePartsTest, EachShapeFillsTheExtentItsSizeGives) {
    struct Case {
        const char* what;
        Shape shape;
        Vector3 size;
        Vector3 halfExtent;
        int parts;
    };
    // A capsule 1 wide and 3 high has two round ends and a middle of 3 - 1 = 2. At equal height
    // and width nothing is left for the middle, so two parts remain, and a lower capsule is
    // treated the same way, as a ball of its width.
    const Case cases[] = {
        {"box", Shape::Box, {1, 2, 3}, {0.5f, 1, 1.5f}, 1},
        {"sphere", Shape::Sphere, {2, 2, 9}, {1, 1, 1}, 1},
        {"stretched sphere", Shape::Sphere, {1, 3, 0}, {0.5f, 1.5f, 0.5f}, 1},
        {"cylinder", Shape::Cylinder, {2, 4, 0}, {1, 2, 1}, 1},
        {"capsule", Shape::Capsule, {1, 3, 0}, {0.5f, 1.5f, 0.5f}, 3},
        {"capsule as high as wide", Shape::Capsule, {1, 1, 0}, {0.5f, 0.5f, 0.5f}, 2},
        {"capsule lower than wide", Shape::Capsule, {2, 1, 0}, {1, 1, 1}, 2},
        {"plane", Shape::Plane, {4, 7, 2}, {2, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::ShapePartsOf(c.shape, c.size).count, c.parts);
        const Box3 b = ExtentOf(c.shape, c.size);
        // Shapes are centred on their origin, so one half extent serves for both sides.
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.min[a], -c.halfExtent[a], 1e-4f) << "axis " << a;
            EXPECT_NEAR(b.max[a], c.halfExtent[a], 1e-4f) << "axis " << a;
        }
    }
}

TEST(ShapePartsTest, CapsuleEndsStayRoundAndAreNeverMirrored) {
    // Two ends need opposite directions, so one has to be turned round by a rotation; flipping it
    // with a negative scale would make the determinant negative.
    const eng::ShapeParts parts = eng::ShapePartsOf(Shape::Capsule, {1, 4, 1});
    ASSERT_EQ(parts.count, 3);
    for (int i = 0; i < parts.count; ++i) {
        const eng::ShapePart& part = parts.parts[static_cast<std::size_t>(i)];
        // A mirroring matrix would turn the triangles inside out under back-face culling.
        EXPECT_GT(part.local.Determinant(), 0.0f) << "part " << i;
        if (part.mesh != eng::PrimitiveMesh::Hemisphere) continue;
        // Round ends: every vertex of a hemisphere lies half the diameter from its centre.
        const Vector3 centre = part.local.MultiplyPoint3x4(Vector3::zero);
        // The mesh's origin is the centre of its ball, so the matrix carries it to the centre of
        // the capsule's end. For a height of 4 and a width of 1 that is 4 / 2 - 1 / 2 = 1.5 above
        // or below the middle.
        EXPECT_NEAR(std::abs(centre.y), 1.5f, 1e-5f);
        for (const Vector3 p : eng::MakePrimitiveMesh(part.mesh).positions)
            EXPECT_NEAR((part.local.MultiplyPoint3x4(p) - centre).Magnitude(), 0.5f, 1e-4f);
    }
}

class WorldMatrixTest : public test::WorldFixture {};

TEST_F(WorldMatrixTest, MatchesTheTransformUnderRotatedScaledParents) {
    auto& root = W().CreateObject("root");
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalRotation(eng::Quaternion::Euler(0, 90, 0));
    // Uneven scales on both parents, each above or together with a rotation, make the order of
    // multiplication matter: swapping two factors would move the points.
    root.GetTransform().SetLocalScale({2, 1, 0.5f});
    auto& mid = W().CreateObject("mid");
    mid.GetTransform().SetParent(&root.GetTransform(), false);
    mid.GetTransform().SetLocalPosition({0, 1, 4});
    mid.GetTransform().SetLocalRotation(eng::Quaternion::Euler(30, 0, 45));
    mid.GetTransform().SetLocalScale({1, 3, 1});
    auto& leaf = W().CreateObject("leaf");
    leaf.GetTransform().SetParent(&mid.GetTransform(), false);
    leaf.GetTransform().SetLocalPosition({-1, 0, 2});

    const eng::Matrix4x4 m = eng::LocalToWorldMatrix(leaf.GetTransform());
    // The origin tests the translation alone, the second point adds the x axis, and the third
    // brings in all three axes at once.
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
        const Vector3 expected = leaf.GetTransform().TransformPoint(p);
        const Vector3 got = m.MultiplyPoint3x4(p);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

} // namespace
