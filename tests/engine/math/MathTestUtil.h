#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <ostream>

namespace eng {

inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << '(' << v.x << ", " << v.y << ')';
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace eng

namespace eng::test {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance) {
    const Vector3 d = actual - expected;
    if (d.x <= tolerance && d.x >= -tolerance && d.y <= tolerance && d.y >= -tolerance && d.z <= tolerance &&
        d.z >= -tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance) {
    return Near(Vector3(actual), Vector3(expected), tolerance);
}

// Rotations compared by what they do to the three axes, which is finer than Quaternion::Angle (that one reads
// anything within about 0.16 degrees as 0) and does not care about the q / -q sign.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    for (Vector3 axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        if (!Near(actual * axis, expected * axis, tolerance))
            return ::testing::AssertionFailure() << actual << " and " << expected << " move " << axis << " to "
                                                 << actual * axis << " and " << expected * axis;
    }
    return ::testing::AssertionSuccess();
}

} // namespace eng::test
