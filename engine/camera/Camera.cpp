/*
 * Converts points between world, viewport and screen space and builds the matching matrices and
 * rays. The screen conversions go through PixelRect and the world conversions through HalfExtent,
 * so both follow the same clipped rect and aspect. Screen and world are linked by chaining through
 * viewport space. Enabling and disabling keep the CameraRegistry's list current when the World has
 * one.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace eng {

Camera* Camera::Main(World& world) {
    for (SceneObject* o : world.FindObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

Rect Camera::PixelRect() const {
    const Vector2 screen = ScreenSize(GetWorld());
    // The edges are clipped, not the size: x -0.25 with width 0.5 leaves 0 to 0.25, which is 0 to
    // 320 pixels on a 1280 pixel wide screen.
    const float x0 = math::Clamp01(rect.xMin());
    const float x1 = math::Clamp01(rect.xMax());
    const float y0 = math::Clamp01(rect.yMin());
    const float y1 = math::Clamp01(rect.yMax());
    return Rect::MinMaxRect(x0 * screen.x, y0 * screen.y, x1 * screen.x, y1 * screen.y);
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtent() const {
    const float aspect = Aspect();
    // With a 60 degree field of view the half height is tan(30°), about 0.577 at distance 1; an
    // aspect of 16:9 makes the half width about 1.026. Callers scale by distance for perspective.
    const float halfHeight = orthographic ? orthographicSize : std::tan(math::Deg2Rad(fieldOfView) * 0.5f);
    return {halfHeight * aspect, halfHeight};
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    const Vector2 h = HalfExtent();
    return Matrix4x4::Orthographic(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return CameraToWorldMatrix().Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    const Transform& t = GetTransform();
    // The inverse rotation turns the offset into camera axes; scale is left out, as in
    // CameraToWorldMatrix.
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (worldPoint - t.Position());
    const Vector2 h = HalfExtent();
    // Perspective divides by the distance, as the projection's w does; behind the camera the point mirrors.
    const float d = orthographic ? 1.0f : local.z;
    // Maps -h..h to 0..1. For an orthographic size of 5, a local y of 2.5 gives 0.5 + 0.5 * 2.5 /
    // 5 = 0.75.
    return {0.5f + 0.5f * local.x / (h.x * d), 0.5f + 0.5f * local.y / (h.y * d), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
    const Vector2 h = HalfExtent();
    const float d = orthographic ? 1.0f : viewportPoint.z;
    // Undoes WorldToViewportPoint: viewport y 0.75 becomes 0.5, times a half height of 5 gives 2.5
    // again. In perspective a z of 0 collapses every point onto the camera position.
    const Vector3 local{(viewportPoint.x * 2.0f - 1.0f) * h.x * d, (viewportPoint.y * 2.0f - 1.0f) * h.y * d,
                        viewportPoint.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPoint) const {
    const Rect r = PixelRect();
    return {r.x + viewportPoint.x * r.width, r.y + viewportPoint.y * r.height, viewportPoint.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screenPoint) const {
    const Rect r = PixelRect();
    // A camera without area maps everything to its corner rather than dividing by zero.
    const float x = r.width > 0.0f ? (screenPoint.x - r.x) / r.width : 0.0f;
    const float y = r.height > 0.0f ? (screenPoint.y - r.y) / r.height : 0.0f;
    return {x, y, screenPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Vector3 onNear = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, nearClipPlane});
    const Transform& t = GetTransform();
    // Through the point at distance 1, not the near one, so a zero near plane still gives a direction.
    const Vector3 direction =
        orthographic ? t.Forward() : ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, 1.0f}) - t.Position();
    return {onNear, direction};
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

void Camera::OnEnabled() {
    // The service is looked up on each call, so a camera enabled before the registry exists is
    // skipped here and adopted by the registry's constructor.
    if (auto* registry = GetWorld().GetService<CameraRegistry>()) registry->Add(*this);
}

void Camera::OnDisabled() {
    if (auto* registry = GetWorld().GetService<CameraRegistry>()) registry->Remove(*this);
}

} // namespace eng
