#include "engine/pointer/CameraRaycast.h"

#include "engine/camera/Camera.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Edges count as inside: the pixel row at the very top of the screen is still the camera's.
bool InsideInclusive(const Rect& r, Vector2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}
} // namespace

std::optional<RaycastHit> RaycastThroughCamera(const Camera& camera, Vector2 inputPoint) {
    World& world = camera.GetWorld();
    PhysicsWorld* physics = world.GetService<PhysicsWorld>();
    if (!physics) return std::nullopt;
    const Vector2 screen = InputToScreenPoint(inputPoint, ScreenSize(world).y);
    if (!InsideInclusive(camera.PixelRect(), screen)) return std::nullopt;
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
    // The ray starts on the near plane; it ends on the far plane, which an oblique ray reaches later.
    const float depth = camera.farClipPlane - camera.nearClipPlane;
    const float along = Vector3::Dot(ray.direction, camera.GetTransform().Forward());
    const float length = camera.orthographic || !(along > 0.0f) ? depth : depth / along;
    return physics->Raycast(ray, length, DEFAULT_RAYCAST_LAYERS, QueryTriggers::Collide);
}

} // namespace eng
