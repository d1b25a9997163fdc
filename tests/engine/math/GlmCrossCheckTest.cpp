// Our rotations checked against glm. glm works in radians, stores quaternions w-first in its constructor
// and names its left-handed helpers *LH; the conversions below are the only places those conventions appear.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}
glm::quat ToGlm(Quaternion q) {
    return glm::quat(q.w, q.x, q.y, q.z);
} // glm: w first
// Reading the members by name makes this independent of glm's constructor order.
Quaternion FromGlm(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromGlm(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

::testing::AssertionResult SameMatrix(const Matrix4x4& ours, const glm::mat4& theirs, float tolerance) {
    // Stops at the first element outside the tolerance and reports its position with both values.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (std::abs(ours(row, column) - theirs[column][row]) > tolerance) // glm: [column][row]
                return ::testing::AssertionFailure() << "row " << row << " column " << column << ": "
                                                     << ours(row, column) << " vs " << theirs[column][row];
    return ::testing::AssertionSuccess();
}

// Angles in degrees as (pitch, yaw, roll). The rows with x at 90 and -90 are in gimbal lock, and
// -300 and 359 check angles outside the -180 to 180 range.
const Vector3 EULERS[] = {{0.0f, 0.0f, 0.0f},    {30.0f, 45.0f, 60.0f},  {-80.0f, 170.0f, -20.0f},
                          {90.0f, 30.0f, 20.0f}, {12.5f, -300.0f, 7.0f}, {-90.0f, 0.0f, 45.0f},
                          {179.0f, 1.0f, 359.0f}};

TEST(GlmCrossCheck, AngleAxisHasTheSameComponents) {
    for (const Vector3& axis : {Vector3::up, Vector3{1.0f, 2.0f, -3.0f}, Vector3::back}) {
        for (float degrees : {0.0f, 37.0f, -120.0f, 270.0f}) {
            const Quaternion ours = Quaternion::AngleAxis(degrees, axis);
            // glm::angleAxis expects a unit axis, so it is normalised here. Ours receives (1, 2,
            // -3) as it is and has to normalise it itself.
            const Quaternion theirs = FromGlm(glm::angleAxis(glm::radians(degrees), glm::normalize(ToGlm(axis))));
            // A dot product near +1 also demands the same sign; q and -q are the same rotation but
            // would give -1.
            EXPECT_NEAR(Quaternion::Dot(ours, theirs), 1.0f, 1e-6f) << degrees << ' ' << axis;
        }
    }
}

TEST(GlmCrossCheck, EulerMatchesTheYawPitchRollMatrix) {
    for (const Vector3& e : EULERS) {
        // The product is Y * X * Z, so a vector is rolled about z first, then pitched about x,
        // then yawed about y.
        const glm::mat4 theirs = glm::eulerAngleYXZ(glm::radians(e.y), glm::radians(e.x), glm::radians(e.z));
        // Comparing matrices keeps the gimbal lock rows usable, since the matrix is well defined
        // even where the angles are not unique.
        EXPECT_TRUE(SameMatrix(Matrix4x4::Rotate(Quaternion::Euler(e)), theirs, 1e-6f)) << e;
    }
}

TEST(GlmCrossCheck, EulerAnglesAgreeWithGlmsExtractionAwayFromGimbalLock) {
    // Pitch stays away from 90 and -90, where yaw and roll turn about the same axis and many pairs
    // describe one rotation, so two correct extractions could differ.
    for (const Vector3& e :
         {Vector3{30.0f, 45.0f, 60.0f}, Vector3{-80.0f, 170.0f, -20.0f}, Vector3{12.5f, 60.0f, 7.0f}}) {
        const Vector3 ours = Quaternion::Euler(e).EulerAngles();
        float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
        glm::extractEulerAngleYXZ(glm::eulerAngleYXZ(glm::radians(e.y), glm::radians(e.x), glm::radians(e.z)), yaw,
                                  pitch, roll);
        // glm's extraction gives signed radians while EulerAngles is expected in 0 to 360 degrees:
        // -80 becomes 280, and 170 becomes 530 and then 170 again.
        const auto wrap = [](float radians) {
            const float degrees = std::fmod(glm::degrees(radians) + 360.0f, 360.0f);
            return degrees >= 360.0f ? 0.0f : degrees;
        };
        EXPECT_TRUE(test::Near(ours, {wrap(pitch), wrap(yaw), wrap(roll)}, 1e-3f)) << e;
    }
}

TEST(GlmCrossCheck, RotatingVectorsAndComposing) {
    const Quaternion a = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion b = Quaternion::AngleAxis(75.0f, {0.3f, -1.0f, 0.2f});
    for (const Vector3& v : {Vector3::forward, Vector3{1.0f, -2.0f, 0.5f}}) {
        EXPECT_TRUE(test::Near(a * v, FromGlm(ToGlm(a) * ToGlm(v)), 1e-6f));
        // Both sides apply b first and then a, so a reversed product order in ours would show up.
        // The tolerance is wider because another product adds rounding.
        EXPECT_TRUE(test::Near((a * b) * v, FromGlm((ToGlm(a) * ToGlm(b)) * ToGlm(v)), 1e-5f));
    }
    EXPECT_TRUE(test::SameRotation(Quaternion::Slerp(a, b, 0.3f), FromGlm(glm::slerp(ToGlm(a), ToGlm(b), 0.3f))));
}

TEST(GlmCrossCheck, LookRotationMatchesTheLeftHandedLookAt) {
    for (const Vector3& forward : {Vector3{1.0f, 0.5f, 2.0f}, Vector3{-3.0f, -1.0f, -0.2f}, Vector3::right}) {
        // glm needs a unit direction and an explicit up vector. LookRotation gets the raw
        // direction and no up, so its default must agree with +y.
        const glm::quat theirs = glm::quatLookAtLH(glm::normalize(ToGlm(forward)), glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(test::SameRotation(Quaternion::LookRotation(forward), FromGlm(theirs))) << forward;
    }
}

TEST(GlmCrossCheck, ProjectionsAreTheLeftHandedMinusOneToOneForms) {
    // The field of view is in degrees on our side and radians on glm's. In glm's names, LH means
    // view space looks along +z and NO means depth runs from -1 to 1.
    const Matrix4x4 ours = Matrix4x4::Perspective(70.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    EXPECT_TRUE(SameMatrix(ours, glm::perspectiveLH_NO(glm::radians(70.0f), 16.0f / 9.0f, 0.3f, 1000.0f), 1e-5f));
    // The same as the right-handed projection after flipping view z.
    const glm::mat4 flipped = glm::perspectiveRH_NO(glm::radians(70.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The scale stands on the right, so it acts on the point first: view z = 5 becomes -5, in
    // front of a right-handed camera.
    EXPECT_TRUE(SameMatrix(ours, flipped, 1e-5f));
    // The bounds are deliberately off-centre; with symmetric ones the offset terms would be zero
    // and a wrong sign there would go unnoticed.
    EXPECT_TRUE(SameMatrix(Matrix4x4::Orthographic(-4.0f, 6.0f, -2.0f, 3.0f, 0.5f, 50.0f),
                           glm::orthoLH_NO(-4.0f, 6.0f, -2.0f, 3.0f, 0.5f, 50.0f), 1e-6f));
}

TEST(GlmCrossCheck, TRSAndInverse) {
    const Vector3 position{3.0f, -1.0f, 7.0f}, scale{2.0f, 0.5f, 1.5f};
    const Quaternion rotation = Quaternion::Euler(30.0f, -70.0f, 15.0f);
    const Matrix4x4 ours = Matrix4x4::TRS(position, rotation, scale);
    // Read right to left: scale, then rotate, then translate. With the scale applied last, the x
    // translation of 3 would become 6.
    const glm::mat4 theirs = glm::translate(glm::mat4(1.0f), ToGlm(position)) * glm::mat4_cast(ToGlm(rotation)) *
                             glm::scale(glm::mat4(1.0f), ToGlm(scale));
    EXPECT_TRUE(SameMatrix(ours, theirs, 1e-6f));
    // The scale is non-uniform, so transposing the upper 3x3 part would not invert it; a full
    // inverse is needed.
    EXPECT_TRUE(SameMatrix(ours.Inverse(), glm::inverse(theirs), 1e-5f));
}

} // namespace
} // namespace eng
