#include "engine/camera/Frustum.h"

#include "engine/camera/Camera.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

#include <cmath>

namespace eng {

namespace {
/// The plane a·x + b·y + c·z + d >= 0 of the row combination, scaled to a unit normal.
Plane PlaneOf(Vector4 r) {
    const Vector3 n{r.x, r.y, r.z};
    const float length = n.Magnitude();
    Plane p;
    if (!(length > 0.0f)) {
        p.normal = Vector3::zero;
        p.distance = 0.0f;
        return p;
    }
    p.normal = n / length;
    p.distance = r.w / length;
    return p;
}
} // namespace

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes)
        if (p.GetDistanceToPoint(point) < 0.0f) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        // The box's reach towards the plane's inside: its extents projected on the normal.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (p.GetDistanceToPoint(box.center) + reach < 0.0f) return false;
    }
    return true;
}

Frustum CameraFrustum(const Camera& camera) {
    // Inside the view, clip space has -w <= x, y, z <= w; each inequality is a plane in world space, read off
    // the rows of projection times view. The same matrices draw the frame, so culling and drawing agree.
    const Matrix4x4 m = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Vector4 r0 = m.GetRow(0);
    const Vector4 r1 = m.GetRow(1);
    const Vector4 r2 = m.GetRow(2);
    const Vector4 r3 = m.GetRow(3);
    Frustum f;
    f.planes = {PlaneOf(r3 + r0), PlaneOf(r3 - r0), PlaneOf(r3 + r1),
                PlaneOf(r3 - r1), PlaneOf(r3 + r2), PlaneOf(r3 - r2)};
    return f;
}

} // namespace eng
