/*
 * Casts a pointer's ray through the camera on the raycaster's own object, treating a disabled or
 * inactive camera the same as a missing one.
 */
#include "engine/pointer/PhysicsPointerRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/pointer/CameraRaycast.h"

namespace eng {

std::optional<RaycastHit> PhysicsPointerRaycaster::Raycast(Vector2 inputPoint) const {
    const Camera* camera = Object().GetComponent<Camera>();
    if (!camera || !camera->IsActiveAndEnabled()) return std::nullopt;
    return RaycastThroughCamera(*camera, inputPoint);
}

} // namespace eng
