#pragma once

#include "engine/math/Vector3.h"

namespace eng::rig {

/// One span of a centripetal Catmull-Rom spline: the curve from p1 to p2, bent by their neighbours p0 and p3.
/// Centripetal knots (spaced by the square root of the distance between points) keep the curve free of cusps and
/// loops inside a span, however unevenly the points are spaced.
class CurveSegment {
public:
    CurveSegment() = default;
    /// The span from p1 to p2. Coincident neighbours are allowed; coincident p1 and p2 make a span that stays put.
    CurveSegment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);

    /// The point at u in [0, 1]: p1 at 0, p2 at 1.
    Vector3 Point(float u) const;
    /// The derivative of Point with respect to u; zero for a span that stays put.
    Vector3 Derivative(float u) const;

private:
    Vector3 p_[4];
    float t_[4] = {0.0f, 1.0f, 2.0f, 3.0f}; // knots
    bool still_ = true;                     // p1 == p2
};

} // namespace eng::rig
