#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

/// A 4x4 float matrix stored column-major (m[column * 4 + row]), acting on column vectors: M * v, so
/// A * B applies B first. Upload m as is to a shader that expects column-major data.
struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity; ///< Ones on the diagonal.
    static const Matrix4x4 zero;     ///< All zeros.

    /// Element at row, column.
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    /// Element at row, column.
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    /// Column 0..3.
    constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    /// Row 0..3.
    constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    /// Sets column 0..3.
    constexpr void SetColumn(int c, Vector4 v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }

    /// Scales, then rotates, then translates a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Translation by offset.
    static Matrix4x4 Translate(Vector3 offset);
    /// Rotation by q.
    static Matrix4x4 Rotate(Quaternion q);
    /// Scale along the axes.
    static Matrix4x4 Scale(Vector3 scale);

    /// Perspective projection from the engine's view space (left-handed: x right, y up, the camera looking
    /// along +z) to OpenGL clip space. fovY is the full vertical field of view in degrees, aspect is
    /// width / height, 0 < zNear < zFar. For a view-space point p the clip w is p.z, so after the divide
    /// x and y are in [-1, 1] inside the frustum and z is -1 at zNear and +1 at zFar. This equals the usual
    /// right-handed OpenGL projection multiplied on the right by diag(1, 1, -1, 1), i.e. the z flip is part
    /// of this matrix and the view matrix is simply the inverse of the camera's TRS.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    /// Orthographic projection from the same view space to OpenGL clip space: [left, right] x [bottom, top]
    /// maps to [-1, 1] on x and y, view z zNear to -1 and zFar to +1, w stays 1.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    /// Rows and columns swapped.
    Matrix4x4 Transpose() const;
    /// Determinant of the full 4x4 matrix.
    float Determinant() const;
    /// The inverse; the zero matrix when this one is singular (determinant 0 or not finite).
    Matrix4x4 Inverse() const;

    /// Full transform of point with w = 1, divided by the resulting w (projective).
    Vector3 MultiplyPoint(Vector3 point) const;
    /// Affine transform of point (the last row is assumed to be 0, 0, 0, 1): faster, no divide.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    /// Transform of a direction (w = 0): rotation and scale only.
    Vector3 MultiplyVector(Vector3 vector) const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

/// Matrix product: (a * b) * v == a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
/// Matrix times column vector.
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Exact element-wise equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace eng
