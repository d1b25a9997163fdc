#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rig/CurveSegment.h"

#include <vector>

namespace eng::rig {

/// A smooth path for camera carts: a centripetal Catmull-Rom curve through every waypoint, in the track's own
/// transform, so a track parented to a moving object travels and turns with it.
///
/// Distances are world units along the curve, measured with the transform's world scale (LossyScale: exact for
/// uniform scales and for non-uniform ones without rotated parents). An open track's curve starts at the first
/// waypoint and ends at the last one (the ends are clamped: the missing outer neighbours are the end points
/// mirrored); a looped one runs on from the last waypoint back to the first. The arc-length table is built on
/// first use and again whenever the waypoints, `looped` or the world scale differ from what it was built from.
class Track : public Component {
public:
    std::vector<Vector3> waypoints; ///< local positions, in order
    bool looped = false;            ///< whether the path closes from the last waypoint back to the first

    template <class V> void Fields(V& v) {
        v("waypoints", waypoints);
        v("looped", looped);
    }

    /// The total length in world units; 0 with fewer than two waypoints.
    float Length() const;
    /// `distance` brought onto the track: clamped to [0, Length()] on an open track, wrapped into [0, Length()) on
    /// a looped one. NaN gives 0.
    float DistanceClamp(float distance) const;
    /// The world point at `distance` (after DistanceClamp); a single waypoint's point, or the track's own position
    /// when it has no waypoints.
    Vector3 PositionAt(float distance) const;
    /// A world rotation looking along the curve's direction of travel at `distance`, with world up; the track's own
    /// rotation where the curve has no direction (fewer than two distinct waypoints).
    Quaternion OrientationAt(float distance) const;

private:
    struct Place {
        std::size_t segment;
        float u;
    };

    void Build() const;
    /// The span and its parameter at `distance`, which must lie in [0, Length()].
    Place Locate(float distance) const;

    // The cache: the curve's spans and, per piece of a span, the distance reached at its end (world units,
    // cumulative from the start).
    mutable std::vector<CurveSegment> segments_;
    mutable std::vector<float> table_;
    mutable std::vector<Vector3> builtWaypoints_;
    mutable bool builtLooped_ = false;
    mutable Vector3 builtScale_;
    mutable bool built_ = false;
};

} // namespace eng::rig
