/*
 * Checks how the 4x4 matrix stores, composes and inverts transforms, and how its projections map
 * view space to clip space with depth from -1 to 1. Expected points are worked by hand or rebuilt
 * from simpler matrices, so a transposed layout or a reversed product order shows up as a wrong
 * coordinate. Whole matrices are compared through NearMatrix, points through test::Near.
 */
#include "engine/math/Matrix4x4.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    // The reported index is column-major: element 13 is column 3, row 1.
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > tolerance)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    // The call operator takes row, then column, so (0, 3) is m[3 * 4 + 0], the same element as
    // m[12].
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(t.Transpose().GetRow(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
}

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    const Vector3 position{10.0f, 0.0f, 0.0f};
    const Matrix4x4 m = Matrix4x4::TRS(position, Quaternion::AngleAxis(90.0f, Vector3::up), {2.0f, 3.0f, 4.0f});
    // forward scaled to (0, 0, 4), yawed to (4, 0, 0), moved to (14, 0, 0).
    EXPECT_TRUE(test::Near(m.MultiplyPoint3x4(Vector3::forward), {14.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(test::Near(m.MultiplyPoint(Vector3::up), {10.0f, 3.0f, 0.0f}, 1e-5f));
    // Directions skip the translation: (4, 0, 0) here, against (14, 0, 0) for the same input taken
    // as a point.
    EXPECT_TRUE(test::Near(m.MultiplyVector(Vector3::forward), {4.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(
        NearMatrix(m,
                   Matrix4x4::Translate(position) * Matrix4x4::Rotate(Quaternion::AngleAxis(90.0f, Vector3::up)) *
                       Matrix4x4::Scale({2.0f, 3.0f, 4.0f}),
                   1e-6f));
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    const Matrix4x4 a = Matrix4x4::Rotate(Quaternion::Euler(10.0f, 20.0f, 30.0f));
    const Matrix4x4 b = Matrix4x4::Translate({1.0f, -2.0f, 3.0f});
    const Vector3 p{0.5f, 0.25f, -4.0f};
    EXPECT_TRUE(test::Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-5f));
    // Shows that a and b do not commute; if they did, the check above would pass with either
    // product order.
    EXPECT_FALSE(test::Near((b * a).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-3f));
}

TEST(Matrix4x4, InverseUndoesAndSingularGivesZero) {
    const Matrix4x4 m =
        Matrix4x4::TRS({3.0f, -1.0f, 7.0f}, Quaternion::Euler(30.0f, -70.0f, 15.0f), {2.0f, 0.5f, 1.5f});
    EXPECT_TRUE(NearMatrix(m * m.Inverse(), Matrix4x4::identity, 1e-5f));
    EXPECT_TRUE(NearMatrix(m.Inverse() * m, Matrix4x4::identity, 1e-5f));
    // Rotation and translation leave the volume alone, so the determinant is the product of the
    // scales, 1.5.
    EXPECT_NEAR(m.Determinant(), 2.0f * 0.5f * 1.5f, 1e-5f);
    // A zero scale flattens y and cannot be undone. The result is compared exactly, so callers may
    // test for the zero matrix.
    EXPECT_EQ(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).Inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, PerspectiveMapsTheLeftHandedFrustumToGLClipSpace) {
    const float zNear = 0.5f, zFar = 100.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(60.0f, aspect, zNear, zFar);
    // The 60 degrees are the full vertical angle, so half of it, 30, gives tan 30, about 0.577. At
    // depth 10 the top edge is at y 5.77 and, with aspect 2, the side edges are at x 11.5 either
    // way.
    const float halfHeight = std::tan(30.0f * 3.14159265f / 180.0f); // frustum half height at depth 1
    // ndc z = (f + n) / (f - n) - 2 f n / ((f - n) z): at depth 10, (100.5 - 10) / 99.5.
    const float midZ = 90.5f / 99.5f;
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, zNear}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, zFar}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, halfHeight * 10.0f, 10.0f}, {0.0f, 1.0f, midZ}},            // top edge
        {{-aspect * halfHeight * 10.0f, 0.0f, 10.0f}, {-1.0f, 0.0f, midZ}}, // left edge
    };
    for (const Case& c : cases) {
        // Dividing by this w is what shrinks distant points; a constant w would make the
        // projection orthographic.
        EXPECT_FLOAT_EQ((p * Vector4(c.view, 1.0f)).w, c.view.z); // clip w is the view depth
        EXPECT_TRUE(test::Near(p.MultiplyPoint(c.view), c.ndc, 1e-5f)) << c.view;
    }
    // Behind the camera w is negative, so clipping rejects it.
    EXPECT_LT((p * Vector4(0.0f, 0.0f, -1.0f, 1.0f)).w, 0.0f);
}

TEST(Matrix4x4, OrthographicMapsTheBoxToTheCube) {
    const Matrix4x4 o = Matrix4x4::Orthographic(-4.0f, 4.0f, -2.0f, 2.0f, 1.0f, 11.0f);
    EXPECT_TRUE(test::Near(o.MultiplyPoint({-4.0f, 2.0f, 1.0f}), {-1.0f, 1.0f, -1.0f}, 1e-6f));
    EXPECT_TRUE(test::Near(o.MultiplyPoint({4.0f, -2.0f, 11.0f}), {1.0f, -1.0f, 1.0f}, 1e-6f));
    // Depth 6 is midway between 1 and 11 and lands on 0, since orthographic depth is linear,
    // unlike the perspective case above.
    EXPECT_TRUE(test::Near(o.MultiplyPoint({0.0f, 0.0f, 6.0f}), Vector3::zero, 1e-6f));
}

} // namespace
} // namespace eng
