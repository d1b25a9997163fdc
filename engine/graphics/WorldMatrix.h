#pragma once

#include "engine/math/Matrix4x4.h"

namespace eng {

class Transform;

/// The object's full local-to-world matrix: the product of every local TRS from the root down. Unlike
/// Transform::LossyScale it is exact under rotated, non-uniformly scaled parents.
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

} // namespace eng
