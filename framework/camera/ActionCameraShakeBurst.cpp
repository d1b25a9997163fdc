/*
 * Builds a timed CameraShake from the action's fields and appends it to the controller's list, so
 * overlapping bursts add up instead of replacing one another.
 */
#include "framework/camera/ActionCameraShakeBurst.h"

#include "framework/camera/CameraActionSupport.h"
#include "framework/camera/CameraShake.h"

namespace Tavrin::Camera {

bool ActionCameraShakeBurst::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    if (CameraController* controller = MainCameraController())
        controller->AddShake(CameraShake(GetWorld(), duration, roughness, magnitude, shakePosition, shakeRotation,
                                         setOrigin ? origin.GetTransform(target) : nullptr, radius));
    return true;
}

} // namespace Tavrin::Camera
