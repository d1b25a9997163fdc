/*
 * Builds a plane through three points and finds where a ray meets a plane.
 */
#include "engine/math/Plane.h"

#include "engine/math/Mathf.h"

namespace eng {

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // Solves Dot(normal, origin + enter * direction) + distance = 0; an origin on the plane
    // returns false.
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (math::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

} // namespace eng
