/*
 * Moves the motor to its anchor on each update and resolves the look direction when asked.
 */
#include "framework/camera/CameraMotorTypeFollow.h"

#include "engine/core/Transform.h"

namespace Tavrin::Camera {

void CameraMotorTypeFollow::UpdateMotor() {
    if (const eng::SceneObject* followed = anchor.GetSceneObject(&Object()))
        GetTransform().SetPosition(followed->GetTransform().Position() + anchorOffset);
}

eng::Vector3 CameraMotorTypeFollow::GetDirection(CameraController&, bool) {
    // Normalized, so the length of lookAt's vector has no effect.
    return lookAt.GetDirection(&Object()).Normalized();
}

} // namespace Tavrin::Camera
